// UiService: the screen the UI is laid out for, the sprites' pixel sizes, and hit testing.
//
// Screen coordinates: pixels, origin at the top-left corner, y pointing down (the window's
// mouse convention). Headless runs keep the default 1280x720; the window sets its own size.
//
// Draw order: canvases by sort order (ties: hierarchy order), and within a canvas its
// active objects depth-first, a parent before its children, so later objects are drawn on top.
// A canvas below another canvas is drawn on its own, by its own sort order.
//
// hit_test(p) walks that order from the top and returns the first clickable button whose
// screen rect holds p. On the way:
//   - objects under a canvas group that does not block raycasts are passed through;
//   - a button that is not clickable and shows no raycast image is passed through;
//   - a raycast image stops the walk: a click on a button's own graphics (an image on the
//     button's object or below it) goes to that button if it is clickable; any other image,
//     or the graphic of a button that is not clickable, takes the click and nothing is hit.
// Opacity plays no part: a fully transparent canvas group still takes clicks unless it stops
// blocking raycasts. A ModalPanel that is shown ends the walk: nothing drawn under it is hit,
// wherever the point is.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/service.h"
#include "engine/ui/ui_focus.h"
#include "engine/ui/ui_rect.h"

namespace bt {

class Button;
class Canvas;
class GameObject;

class UiService : public Service {
public:
    static constexpr glm::vec2 default_screen_size{1280.0f, 720.0f};

    glm::vec2 screen_size() const { return screen_size_; }
    // Both sides must be positive and finite; anything else is logged and ignored.
    void set_screen_size(glm::vec2 size);
    // The running engine's UI service screen, or the default when there is none.
    static glm::vec2 current_screen_size();

    // A band along the top of the screen that the UI keeps clear (a banner advert shown there):
    // canvases are laid out on the screen below it. 0 to half the screen's height; other values
    // are clamped.
    float top_inset() const { return top_inset_; }
    void set_top_inset(float pixels);
    // The edges of the screen that the system draws over (a phone's notch, its rounded corners,
    // the home indicator), in screen pixels: the canvases keep their controls inside them. Each
    // side 0 to half the screen along it; other values are clamped (NaN is 0).
    struct Insets {
        float left = 0, top = 0, right = 0, bottom = 0;
        bool operator==(const Insets&) const = default;
    };
    const Insets& safe_insets() const { return safe_insets_; }
    void set_safe_insets(Insets insets);
    // The screen the canvases are laid out on: inside the safe insets and below the top band.
    UiRect layout_area() const;
    glm::vec2 layout_size() const { return layout_area().size; }
    // The running engine's UI service layout area, or the default screen.
    static UiRect current_layout_area();

    // The fewest screen pixels a canvas unit may take (0: no floor). On a small screen of
    // dense pixels, a phone, the canvases grow past their reference scale so that buttons
    // stay big enough for a finger and text big enough to read. Negative or NaN is 0.
    float min_unit_pixels() const { return min_unit_pixels_; }
    void set_min_unit_pixels(float pixels);
    // "1280x720", for messages.
    static std::string size_text(glm::vec2 size);

    // Pixel sizes of sprites by name, filled as content loads them (for set_native_size).
    void set_sprite_size(std::string name, glm::vec2 size);
    std::optional<glm::vec2> sprite_size(std::string_view name) const;

    std::vector<Canvas*> canvases_in_draw_order() const;
    std::vector<GameObject*> objects_in_draw_order() const;

    Button* hit_test(glm::vec2 screen_point) const;
    // The buttons a click can reach: clickable, and a click at the middle of each lands on it.
    struct ReachableButton {
        Button* button;
        glm::vec2 middle;  // screen point
    };
    std::vector<ReachableButton> reachable_buttons() const;
    // The mouse: clicks whatever hit_test finds; returns it (null when nothing was hit).
    Button* click_at(glm::vec2 screen_point);

    // What a click at the point meets first on the way down: the object that takes it (a
    // button's, a raycast image's, or a shown modal panel's, which takes every click) and the
    // clickable button it reaches, if any. `order` is objects_in_draw_order().
    struct Pick {
        GameObject* taker = nullptr;
        Button* button = nullptr;
    };
    Pick pick(const std::vector<GameObject*>& order, glm::vec2 screen_point) const;

    // The keyboard's and the controller's focus over the buttons shown on top.
    UiFocus& focus() { return focus_; }
    const UiFocus& focus() const { return focus_; }

private:
    glm::vec2 screen_size_ = default_screen_size;
    float top_inset_ = 0;
    Insets safe_insets_;
    float min_unit_pixels_ = 0;
    std::map<std::string, glm::vec2, std::less<>> sprite_sizes_;
    UiFocus focus_{*this};
};

}  // namespace bt
