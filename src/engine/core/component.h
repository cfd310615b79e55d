// Component: a piece of behaviour attached to a game object. The engine calls its lifecycle
// in a fixed order (see docs/architecture.md): awake when its object first becomes active,
// on_enable / on_disable as it becomes live or not, start before its first update, then
// fixed_update, update and late_update each frame while live, and on_destroy at the end.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace bt {

class GameObject;
class Transform;
class TypeInfo;
class Engine;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);  // a template's copy: settings only, no lifecycle state
    ~Component() override;

    static const TypeInfo& static_type();
    virtual const TypeInfo& type() const { return static_type(); }
    virtual std::unique_ptr<Component> clone() const = 0;

    GameObject& game_object() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    // Enabled, awake and on an object active in the hierarchy: receives updates.
    bool is_live() const { return live_index_ >= 0; }
    bool is_active_and_enabled() const;

    // Routines: owned by this component, ended when its object is hidden or destroyed.
    RoutineId start_routine(Routine routine);
    void stop_routine(RoutineId id);
    void stop_all_routines();

    // Calls the registered operation `name` after `delay` seconds of scaled time.
    void invoke(std::string_view op_name, float delay);
    void cancel_invoke();
    bool is_invoking(std::string_view op_name) const;

protected:
    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    virtual void fixed_update() {}
    virtual void update() {}
    virtual void late_update() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}

private:
    friend class GameObject;
    friend class Engine;
    friend class RoutineScheduler;

    GameObject* owner_ = nullptr;  // the owning object; set before any callback runs
    bool enabled_ = true;
    bool attached_ = false;        // false while its batch is still open
    bool awoken_ = false;
    bool started_ = false;
    bool destroying_ = false;
    int live_index_ = -1;          // slot in the engine's list of live components
    int routine_count_ = 0;
};

}  // namespace bt
