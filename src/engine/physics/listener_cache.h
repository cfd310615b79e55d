// ListenerCache: which components of one object are PhysicsListeners, found once and checked
// cheaply afterwards (the same components, by their generation-checked handles, in the same
// places) so that reports need no cross-cast per pair and step. Physics sources only.
#pragma once

#include <vector>

#include "engine/core/object.h"

namespace bt {

class Component;
class GameObject;
class PhysicsListener;

class ListenerCache {
public:
    struct Slot {
        const Component* component;
        Handle handle;
        PhysicsListener* listener;  // null when the component is not one
    };
    // The object's components as they are now, each with its listener side.
    const std::vector<Slot>& of(const GameObject& object);
    bool any() const { return listeners_ > 0; }

private:
    std::vector<Slot> slots_;
    int listeners_ = 0;
};

}  // namespace bt
