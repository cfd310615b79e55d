// Animator: the named parameters (bool, int, float, trigger) and the small state table that the
// renderer reads to pose a procedural model: walking while "Speed" is above 0.1, an "Attack"
// swing that returns to what the model was doing before, a "Death" pose played by name.
//
// How it runs, once per frame in its update while live (scaled time, or real time with
// `unscaled_time`):
//   1. the current state's clock advances;
//   2. the first transition whose conditions all hold fires: first those from
//      AnimatorTransition::kAnyState (skipping any that lead to the current state), then those
//      from the current state, each group in the order they were added. At most one fires per
//      frame. A transition with `after_duration` also waits until its state has run its duration.
//   3. the triggers named by the fired transition's conditions are cleared; a trigger otherwise
//      stays set until such a transition uses it or reset_trigger() clears it.
// Entering a state (by a transition or play()) restarts its clock and remembers the state left,
// which a transition to AnimatorTransition::kPreviousState goes back to (the default state when
// there is none).
//
// Parameters: set_* on a new name declares it with that kind; set_* of another kind on a
// declared name is refused with a log line. get_* of an unknown name reads false / 0; of
// another kind, the value converted (a trigger reads as a bool). A condition over an unknown
// parameter does not hold.
//
// States: the first state added is the default (set_default_state changes it), entered
// on awake, or on start when the table was given after the animator was added. play() of a name that is not
// in the table enters it as a bare state (only any-state transitions leave it), so animators
// without a table still report what was played; with a table it is logged as a likely typo.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_graph.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace bt {

class Animator : public Component {
    BT_COMPONENT(Animator, Component)
public:
    Animator() = default;
    Animator(const Animator& other);  // the table and parameters; the copy starts in the default state

    bool unscaled_time = false;  // run on real time (fades behind a paused game)

    // --- parameters
    void add_parameter(std::string_view name, AnimatorParamKind kind);
    bool has_parameter(std::string_view name) const;
    void set_bool(std::string_view name, bool value);
    void set_integer(std::string_view name, int value);
    void set_float(std::string_view name, float value);
    void set_trigger(std::string_view name);
    void reset_trigger(std::string_view name);
    bool get_bool(std::string_view name) const;
    int get_integer(std::string_view name) const;
    float get_float(std::string_view name) const;

    // --- states
    void add_state(std::string name, float duration = 0);
    void add_transition(AnimatorTransition transition);
    void set_default_state(std::string_view name);   // must be in the table
    const std::string& default_state() const { return default_state_; }
    bool has_state(std::string_view name) const;
    void play(std::string_view state);
    const std::string& current_state() const { return current_; }
    const std::string& previous_state() const { return previous_; }
    bool is_in_state(std::string_view name) const { return current_ == name; }
    float state_time() const { return state_time_; }  // seconds in the current state

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    struct Parameter {
        AnimatorParamKind kind = AnimatorParamKind::Bool;
        bool flag = false;   // Bool, Trigger
        int whole = 0;       // Int
        float number = 0;    // Float
        float as_number() const;
    };

    Parameter* writable(std::string_view name, AnimatorParamKind kind);
    const Parameter* find(std::string_view name) const;
    const AnimatorState* state(std::string_view name) const;
    bool holds(const AnimatorCondition& condition) const;
    bool can_fire(const AnimatorTransition& t) const;
    void fire(const AnimatorTransition& t);
    void enter(std::string name);
    void enter_default_if_idle();
    std::string owner_name() const;

    std::map<std::string, Parameter, std::less<>> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::string default_state_;
    std::string current_;
    std::string previous_;
    float state_time_ = 0;
};

}  // namespace bt
