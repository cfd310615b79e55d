/*
 * Moves a current state name and its clock through a table of states and transitions, steered by
 * named parameters. The setters all go through writable(), which declares a parameter or refuses a
 * clash of kinds, and holds() reads the values back as plain numbers. Each update() passes the
 * first transition that can_fire() accepts to fire(), which ends in enter(), where current state,
 * previous state and clock change together. An empty current state means nothing has been entered
 * yet.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace bt {

BT_REFLECT(Animator) {
    t.field("unscaled_time", &Animator::unscaled_time)
        .property("current_state", &Animator::current_state)
        .property("state_time", &Animator::state_time)
        .op("play", &Animator::play)
        .op("set_trigger", &Animator::set_trigger)
        .op("reset_trigger", &Animator::reset_trigger);
}

namespace {
const char* kind_name(AnimatorParamKind kind) {
    switch (kind) {
        case AnimatorParamKind::Bool: return "a bool";
        case AnimatorParamKind::Int: return "an int";
        case AnimatorParamKind::Float: return "a float";
        case AnimatorParamKind::Trigger: return "a trigger";
    }
    return "?";
}
}  // namespace

// Current state, previous state and clock are left out on purpose, so they start empty and zero
// and awake() can enter the default state in the copy.
Animator::Animator(const Animator& other)
    : Component(other),
      unscaled_time(other.unscaled_time),
      parameters_(other.parameters_),
      states_(other.states_),
      transitions_(other.transitions_),
      default_state_(other.default_state_) {}

// Gives every kind one numeric form, so conditions and converting getters need no case per kind. A
// set flag counts as 1, so it passes a Greater test with threshold 0.5.
float Animator::Parameter::as_number() const {
    switch (kind) {
        case AnimatorParamKind::Bool:
        case AnimatorParamKind::Trigger: return flag ? 1.0f : 0.0f;
        case AnimatorParamKind::Int: return static_cast<float>(whole);
        case AnimatorParamKind::Float: return number;
    }
    return 0;
}

std::string Animator::owner_name() const { return game_object().name(); }

// --------------------------------------------------------------------------- parameters

void Animator::add_parameter(std::string_view name, AnimatorParamKind kind) { writable(name, kind); }

bool Animator::has_parameter(std::string_view name) const { return find(name) != nullptr; }

// Returns the parameter to write to, declaring it on first use, or null when the name already has
// another kind. Callers must check for null. An existing parameter of the same kind keeps its
// value, so adding it twice does not reset it.
Animator::Parameter* Animator::writable(std::string_view name, AnimatorParamKind kind) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) {
        it = parameters_.emplace(std::string(name), Parameter{}).first;
        it->second.kind = kind;
        return &it->second;
    }
    if (it->second.kind != kind) {
        log("Animator: ", owner_name(), " parameter '", name, "' is ", kind_name(it->second.kind),
            ", not ", kind_name(kind), "; left unchanged");
        return nullptr;
    }
    return &it->second;
}

// Lookup for readers: unlike writable(), it never declares the name.
const Animator::Parameter* Animator::find(std::string_view name) const {
    auto it = parameters_.find(name);
    return it == parameters_.end() ? nullptr : &it->second;
}

void Animator::set_bool(std::string_view name, bool value) {
    if (Parameter* p = writable(name, AnimatorParamKind::Bool)) p->flag = value;
}

void Animator::set_integer(std::string_view name, int value) {
    if (Parameter* p = writable(name, AnimatorParamKind::Int)) p->whole = value;
}

void Animator::set_float(std::string_view name, float value) {
    if (Parameter* p = writable(name, AnimatorParamKind::Float)) p->number = value;
}

void Animator::set_trigger(std::string_view name) {
    if (Parameter* p = writable(name, AnimatorParamKind::Trigger)) p->flag = true;
}

void Animator::reset_trigger(std::string_view name) {
    if (Parameter* p = writable(name, AnimatorParamKind::Trigger)) p->flag = false;
}

bool Animator::get_bool(std::string_view name) const {
    const Parameter* p = find(name);
    return p && p->as_number() != 0;
}

int Animator::get_integer(std::string_view name) const {
    const Parameter* p = find(name);
    if (!p) return 0;
    // An Int is returned directly because a float cannot hold every int: 16777217 would come back
    // as 16777216. A Float is cut toward zero, so 2.9 reads as 2.
    return p->kind == AnimatorParamKind::Int ? p->whole : static_cast<int>(p->as_number());
}

float Animator::get_float(std::string_view name) const {
    const Parameter* p = find(name);
    return p ? p->as_number() : 0.0f;
}

// --------------------------------------------------------------------------- states

void Animator::add_state(std::string name, float duration) {
    // The two marker names have special meanings in transitions, and an empty name would look like
    // no state at all.
    if (name.empty() || name == AnimatorTransition::kAnyState || name == AnimatorTransition::kPreviousState) {
        log("Animator: ", owner_name(), " refused a state named '", name, "'");
        return;
    }
    if (!(duration >= 0)) duration = 0;  // also catches NaN
    auto it = std::find_if(states_.begin(), states_.end(), [&](const AnimatorState& s) { return s.name == name; });
    // Adding a known name again only changes its duration; its place in the table and the default
    // state stay as they were.
    if (it != states_.end()) {
        it->duration = duration;
        return;
    }
    // Must come before the push_back, which moves the name away.
    if (states_.empty()) default_state_ = name;
    states_.push_back({std::move(name), duration});
}

void Animator::add_transition(AnimatorTransition transition) { transitions_.push_back(std::move(transition)); }

void Animator::set_default_state(std::string_view name) {
    if (!has_state(name)) {
        log("Animator: ", owner_name(), " has no state '", name, "' to make its default");
        return;
    }
    // Does not leave the current state; the new default matters only when an idle animator enters
    // one or a return finds no previous state.
    default_state_ = std::string(name);
}

bool Animator::has_state(std::string_view name) const { return state(name) != nullptr; }

const AnimatorState* Animator::state(std::string_view name) const {
    for (const AnimatorState& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::play(std::string_view name) {
    if (name.empty()) {
        log("Animator: ", owner_name(), " was asked to play a state without a name");
        return;
    }
    if (!states_.empty() && !has_state(name))
        log("Animator: ", owner_name(), " has no state '", name, "'; playing it as a bare state");
    enter(std::string(name));
}

// Takes the name by value, so a caller may pass a copy of one of the members overwritten here.
// Entering the state that is already current also restarts the clock and makes that state its own
// previous one.
void Animator::enter(std::string name) {
    previous_ = std::move(current_);
    current_ = std::move(name);
    state_time_ = 0;
}

void Animator::enter_default_if_idle() {
    // Makes the second of the awake and start calls harmless, and keeps a state that was played
    // before either ran.
    if (current_.empty() && !default_state_.empty()) enter(default_state_);
}

// Awake covers scene builds and copies (the table is in place by then); start covers an
// animator added to a live object and given its table afterwards.
void Animator::awake() { enter_default_if_idle(); }
void Animator::start() { enter_default_if_idle(); }

// --------------------------------------------------------------------------- the frame

bool Animator::holds(const AnimatorCondition& c) const {
    const Parameter* p = find(c.parameter);
    if (!p) return false;
    const float v = p->as_number();
    switch (c.test) {
        case AnimatorCondition::Test::If: return v != 0;
        case AnimatorCondition::Test::IfNot: return v == 0;
        case AnimatorCondition::Test::Greater: return v > c.threshold;
        case AnimatorCondition::Test::Less: return v < c.threshold;
        case AnimatorCondition::Test::Equals: return v == c.threshold;
        case AnimatorCondition::Test::NotEqual: return v != c.threshold;
    }
    return false;
}

bool Animator::can_fire(const AnimatorTransition& t) const {
    // A bare state has no table entry and so no duration to wait for. With duration 0.5, a clock
    // at 0.49 blocks the transition and one at 0.51 lets it through.
    if (t.after_duration) {
        const AnimatorState* s = state(current_);
        if (s && state_time_ < s->duration) return false;
    }
    return std::all_of(t.conditions.begin(), t.conditions.end(), [&](const AnimatorCondition& c) { return holds(c); });
}

void Animator::fire(const AnimatorTransition& t) {
    // Only triggers are used up; a bool stays true and can satisfy another transition on the next
    // frame.
    for (const AnimatorCondition& c : t.conditions) {
        auto it = parameters_.find(c.parameter);
        if (it != parameters_.end() && it->second.kind == AnimatorParamKind::Trigger) it->second.flag = false;
    }
    // Copied because enter() overwrites previous_. Going from Idle to Attack stores Idle as
    // previous; returning then makes Idle current and Attack previous.
    std::string target = t.to;
    if (target == AnimatorTransition::kPreviousState) target = previous_.empty() ? default_state_ : previous_;
    // With neither a previous nor a default state, the current one stays, though the triggers are
    // already cleared.
    if (target.empty()) return;
    enter(std::move(target));
}

void Animator::update() {
    const Time& time = Engine::get().time();
    state_time_ += unscaled_time ? time.unscaled_delta_time() : time.delta_time();

    for (const AnimatorTransition& t : transitions_) {
        // Without the check against the current state, a condition that stays true would re-enter
        // the same state every frame and hold its clock at zero.
        if (t.from != AnimatorTransition::kAnyState || t.to == current_) continue;
        if (can_fire(t)) return fire(t);
    }
    for (const AnimatorTransition& t : transitions_) {
        if (t.from != current_) continue;
        // Returning here limits the frame to one transition, so a chain such as A to B to C takes
        // at least two updates.
        if (can_fire(t)) return fire(t);
    }
}

}  // namespace bt
