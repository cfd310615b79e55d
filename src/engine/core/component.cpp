/*
 * Holds a component's own switches and passes the rest to the running engine, which keeps the live
 * list, the routines and the delayed calls. A component needs an owner before its transform is
 * used; set_enabled and start_routine also cope without one.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"

namespace bt {

const TypeInfo& Component::static_type() {
    static const TypeInfo& info = define_type<Component>("Component", nullptr, [](TypeBuilder<Component>& t) {
        t.property("enabled", &Component::enabled, &Component::set_enabled);
    });
    return info;
}

// owner_, live_index_ and the lifecycle flags keep their defaults, so the copy of an awake
// component starts detached and gets an awake of its own.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

bool Component::is_active_and_enabled() const {
    return enabled_ && owner_ && owner_->active_in_hierarchy() && !destroying_;
}

void Component::set_enabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Without an owner the flag is just stored; the engine reads it when the component is
    // activated.
    if (owner_) Engine::get().component_enabled_changed(*this);
}

RoutineId Component::start_routine(Routine routine) {
    if (!owner_ || !owner_->active_in_hierarchy() || destroying_) {
        log("Routine not started: ", owner_ ? owner_->name() : std::string("(detached)"),
            " is not active");
        return 0;
    }
    return Engine::get().routines().start(*this, std::move(routine));
}

void Component::stop_routine(RoutineId id) { Engine::get().routines().stop(id); }

void Component::stop_all_routines() { Engine::get().routines().stop_owned_by(*this); }

void Component::invoke(std::string_view op_name, float delay) { Engine::get().invoke(*this, op_name, delay); }

void Component::cancel_invoke() { Engine::get().cancel_invokes(*this); }

bool Component::is_invoking(std::string_view op_name) const { return Engine::get().is_invoking(*this, op_name); }

}  // namespace bt
