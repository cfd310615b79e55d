// HideWhileShown: on a panel that must have the screen to itself. While its object is shown,
// the listed objects (the HUD under the panel) are hidden; when it hides again each comes
// back (one that was hidden already when the panel opened stays hidden).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

class HideWhileShown : public bt::Component {
    BT_COMPONENT(HideWhileShown, bt::Component)
public:
    std::vector<bt::Ref<bt::GameObject>> hidden;  // hidden while the panel is shown

protected:
    void on_enable() override;
    void on_disable() override;

private:
    std::vector<bt::Ref<bt::GameObject>> put_away_;  // the ones this panel hid
};
