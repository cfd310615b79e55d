// EventManager: the announcement of a level's task list. The level fires it when it is enabled;
// the task list display listens while it is enabled. Handlers belong to an owner object and are
// skipped once that owner is destroyed.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"

class Task_Model;

// The tasks are the level's own records (a row linked into one shows on the HUD), valid for the
// duration of the call.
using OnObjectiveInitialized = std::function<void(const std::vector<Task_Model*>& objectives)>;

class EventManager {
    BT_RECORD(EventManager)
public:
    EventManager() = delete;

    struct Subscription {
        bt::Ref<bt::Object> owner;
        OnObjectiveInitialized handler;
    };
    static inline std::vector<Subscription> onObjectiveInitialized;

    // One handler per owner: adding again replaces the owner's handler.
    static void add_onObjectiveInitialized(bt::Object& owner, OnObjectiveInitialized handler);
    static void remove_onObjectiveInitialized(const bt::Object& owner);
    // Calls every live handler with the list, in the order they were added; nothing without any.
    static void DoFireObjectiveInitializedEvent(const std::vector<Task_Model*>& objective);
};
