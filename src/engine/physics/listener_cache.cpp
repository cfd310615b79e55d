/*
 * Recasts an object's components only when their number, addresses or handles differ from the last
 * call, so an unchanged object costs one pass of comparisons.
 */
#include "engine/physics/listener_cache.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_listener.h"

namespace bt {

const std::vector<ListenerCache::Slot>& ListenerCache::of(const GameObject& object) {
    const auto& components = object.components();
    bool same = components.size() == slots_.size();
    // The handle is compared too, since a new component can reuse a freed one's address.
    for (std::size_t i = 0; same && i < components.size(); ++i)
        same = components[i].get() == slots_[i].component && components[i]->handle() == slots_[i].handle;
    if (same) return slots_;
    slots_.clear();
    listeners_ = 0;
    for (const auto& c : components) {
        auto* l = dynamic_cast<PhysicsListener*>(c.get());
        slots_.push_back({c.get(), c->handle(), l});
        listeners_ += l ? 1 : 0;
    }
    return slots_;
}

}  // namespace bt
