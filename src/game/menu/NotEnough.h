// The "not enough coins" notice: each time it is shown it hides itself 4 seconds later.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"

class NotEnough : public bt::Component {
    BT_COMPONENT(NotEnough, bt::Component)
protected:
    void on_enable() override;

private:
    bt::Routine hide_later();
};
