#include "game/destruction/EventManager.h"

#include <algorithm>

// The handlers are functions, which reflection cannot hold; scripts see the effect (the rows).
BT_REFLECT(EventManager) {}

void EventManager::add_onObjectiveInitialized(bt::Object& owner, OnObjectiveInitialized handler) {
    for (Subscription& s : onObjectiveInitialized)
        if (s.owner.get() == &owner) {
            s.handler = std::move(handler);
            return;
        }
    onObjectiveInitialized.push_back({bt::Ref<bt::Object>(&owner), std::move(handler)});
}

void EventManager::remove_onObjectiveInitialized(const bt::Object& owner) {
    std::erase_if(onObjectiveInitialized, [&owner](const Subscription& s) { return s.owner.get() == &owner; });
}

void EventManager::DoFireObjectiveInitializedEvent(const std::vector<Task_Model*>& objective) {
    // Owners destroyed without unsubscribing (a scene unloaded) drop out here.
    std::erase_if(onObjectiveInitialized, [](const Subscription& s) { return !s.owner; });
    // A handler may subscribe or unsubscribe others; call the list as it stood.
    std::vector<Subscription> now = onObjectiveInitialized;
    for (const Subscription& s : now)
        if (s.owner && s.handler) s.handler(objective);
}
