// BalanceCounter: shows a stored balance in its text. When the balance grows, the text counts up
// to it over `seconds` of real time (panels stay up while the game is stopped), so a reward is
// seen being paid into the balance it raises; a fall (a purchase) is shown at once.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/text.h"

class BalanceCounter : public bt::Component {
    BT_COMPONENT(BalanceCounter, bt::Component)
public:
    std::string key;            // the stored balance
    int32_t fallback = 0;       // its value while it is not stored
    bt::Ref<bt::Text> text;     // where it is shown
    float seconds = 1.0f;       // length of a count-up

    // Takes the stored value as shown, with no count-up: a panel built hidden settles when it is
    // built, so a reward paid before it opens still counts up when it does.
    void settle();
    bool counting = false;      // a count-up runs (read-only to scripts)

    int32_t shown() const { return static_cast<int32_t>(shown_); }

protected:
    void on_enable() override;
    void update() override;

private:
    int32_t stored() const;
    void show();

    bool settled_ = false;
    int64_t from_ = 0, to_ = 0, shown_ = 0;
    float elapsed_ = 0;
};
