// The demo's pilot on the dog: walks it, over the navigation mesh, to the props that the
// level's open tasks still need, nearest first, until every task is done.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

class TaskAutopilot : public bt::Component {
    BT_COMPONENT(TaskAutopilot, bt::Component)
public:
    bool run = true;          // run rather than walk
    int32_t planned = 0;      // props on the last plan (read-only to scripts)

    // Plans the walk from where the dog stands; logs the plan. Nothing to do: logged too.
    void walk_to_tasks();
};
