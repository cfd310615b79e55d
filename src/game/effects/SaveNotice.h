// SaveNotice: the strip that tells the player their progress is not being kept. It reads the
// settings store's health each frame: while saves fail it shows StoreHealth::kCannotSave, and
// for kSavingAgainSeconds after they work again StoreHealth::kSavingAgain; otherwise Strip is
// hidden. It sits on an object that stays active, so it keeps watching while hidden.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/store/store_health.h"
#include "engine/ui/text.h"

class SaveNotice : public bt::Component {
    BT_COMPONENT(SaveNotice, bt::Component)
public:
    static constexpr double kSavingAgainSeconds = 4.0;

    bt::Ref<bt::GameObject> Strip;  // shown with the message, hidden without
    bt::Ref<bt::Text> Label;

    // What the strip says for `health` at real time `now`; nullptr when it is hidden.
    static const char* message(const bt::StoreHealth& health, double now);

    void start() override { update(); }
    void update() override;
};
