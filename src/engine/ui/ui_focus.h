// UiFocus: the keyboard's and the controller's way round the buttons on screen.
//
// The buttons it goes between are the top panel's, whatever panel that is: those a click at
// their middle would reach (so a panel drawn over others, or a shown modal panel, keeps the
// buttons under it out), that can be clicked, and that are not faded out by a canvas group.
//
// One of them has the focus: the one moved to last while it stays among them, else the panel's
// main button: of the largest buttons (within a tenth of the largest area), the one nearest
// the middle (across, the middle of those largest buttons; up and down, the screen's), and
// between two as near the first in reading order (rows from the top, each row from the left).
//
// A move goes to the nearest button straight that way (its rect beside the focused one's
// across the move), else to the nearest whose middle lies that way, the sideways distance
// counting twice; none that way, the focus stays. Next and Previous go round the buttons in
// reading order.
//
// The focus is shown from the first move or press until the pointer is used (hide()); a move
// or a press while it is hidden only shows it, so the first touch of a pad never clicks
// something the player cannot see.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace bt {

class UiService;

enum class FocusMove { Up, Down, Left, Right, Next, Previous };

class UiFocus {
public:
    explicit UiFocus(const UiService& ui) : ui_(ui) {}

    // The buttons the focus goes between now, in reading order.
    std::vector<Button*> buttons() const;
    // The button with the focus (null when there are none), whether it is shown or not.
    Button* focused() const;
    // Whether the focus is shown (on the focused button, when there is one): the player uses
    // the keys or a pad, and the focus takes their navigation now.
    bool shown() const { return shown_ && in_use_; }
    void show() { shown_ = true; }
    void hide() { shown_ = false; }
    // Whether the focus takes the navigation input now; the front end says (not in play, where
    // the same keys and pad steer the dog).
    void set_in_use(bool in_use) { in_use_ = in_use; }

    // True when the focus went to another button, or was shown.
    bool move(FocusMove way);
    // Clicks the focused button; true when it was clicked. While hidden it only shows it.
    bool press();

    // Whether a panel is up over the screen: what a click at the screen's middle meets is a
    // shown modal panel, or lies on a raycast image that covers nearly the whole screen.
    bool panel_up() const;

    // The button a move from `from` reaches among `buttons` (reading order), or null.
    static Button* neighbour(const std::vector<Button*>& buttons, const Button& from, FocusMove way);

private:
    Button* choose(const std::vector<Button*>& buttons) const;

    const UiService& ui_;
    Ref<Button> focused_;
    bool shown_ = false;
    bool in_use_ = true;
};

}  // namespace bt
