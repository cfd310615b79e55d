// enableRondomObject: shows one variant of a prop, chosen at random each time it is enabled,
// and hides the others.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

class enableRondomObject : public bt::Component {
    BT_COMPONENT(enableRondomObject, bt::Component)
public:
    std::vector<bt::Ref<bt::GameObject>> enablerandomobject;  // the variants

protected:
    void on_enable() override;
};
