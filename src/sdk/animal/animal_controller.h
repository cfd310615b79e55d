// AnimalController: walks, runs, turns, jumps and bites with an animal (the dog). The front
// ends (keys, stick, on-screen joystick) and scripts fill its input; every physics step it
// turns the object by yaw and sets the horizontal velocity of the object's dynamic Rigidbody,
// so its collider pushes props and enters their trigger volumes as any body does. Gravity and
// the vertical speed are the body's own; a short ray cast down tells whether it stands.
//
// Input: x turns (positive: to the right, at turn_speed when full), y walks forward (negative
// walks back, never running); the vector's length is kept to 1. The input stays until it is
// set again.
//
// The bite: attack() puts out, for attack_duration, the "Bite" child: a trigger box in front
// of the animal with its own kinematic body and an AttackTrigger, so what it touches is told
// to the bite (and to a game listener on it), not to the animal's own trigger handlers. Its
// trigger hurts the animals it touches that carry a DamageReceiver. It is made at awake when
// the object has none. The bite aims (BiteAim): when a BiteTarget lies within bite_reach in
// the cone of bite_aim_angle either side of the heading, the animal turns to the nearest one
// as the bite goes out and the bite closes on it; otherwise it snaps straight ahead.
//
// Steps: walking at a ledge no higher than step_height with a flat top (a kerb, a trampoline's
// rim), the animal hops up onto it at a walk instead of being stopped by it.
//
// Needs a Rigidbody on the same object (logged once when missing). Drives the Animator on the
// object, when there is one, through the parameters of AnimalAnim and installs its table.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/ref.h"

namespace bt {

class Animator;
class Rigidbody;

class AnimalController : public Component {
    BT_COMPONENT(AnimalController, Component)
public:
    float walk_speed = 2.0f;      // m/s at full forward input
    float run_speed = 5.0f;       // m/s at full forward input while running
    float turn_speed = 180.0f;    // degrees per second at full sideways input
    float jump_speed = 5.0f;      // m/s upwards at take-off
    uint32_t ground_layers = 0xFFFFFFFFu;  // layers the animal can stand on, one bit each
    float ground_check_distance = 0.15f;   // how far below the feet still counts as standing
    float step_height = 0.45f;             // the highest ledge it walks up; 0: none
    float step_probe = 0.75f;              // how far ahead of its middle it looks for a ledge's face
    float attack_duration = 0.4f;          // seconds the bite is out
    glm::vec3 bite_center{0.0f, 0.35f, 0.95f};  // object space, in front of the snout
    glm::vec3 bite_size{0.5f, 0.5f, 0.5f};
    float bite_reach = 1.4f;       // metres from the animal to a target's near side
    float bite_aim_angle = 50.0f;  // degrees either side of the heading; 0: no aim
    bool can_move = true;  // false: input is ignored (the animal brakes), jumps and bites too
    Ref<GameObject> bite;  // the bite volume
    Ref<GameObject> bite_aimed_at;  // the target of the last bite, empty when it went straight

    void set_input(glm::vec2 move);
    void set_input_x(float x) { set_input({x, input_.y}); }
    void set_input_y(float y) { set_input({input_.x, y}); }
    glm::vec2 input() const { return input_; }
    void set_run(bool on) { run_ = on; }
    bool running() const { return run_; }
    void jump();    // taken at the next physics step while standing
    void attack();  // ignored while a bite is out

    bool grounded() const { return grounded_; }
    bool attacking() const { return attack_left_ > 0 || attack_pending_; }
    float speed() const;         // horizontal m/s of the body now
    float target_speed() const;  // the forward speed the input asks for (negative: back)
    float yaw() const;           // heading in degrees, 0 along +z, 90 along +x
    int32_t jumps() const { return jumps_; }
    int32_t steps_up() const { return steps_up_; }
    int32_t attacks() const { return attacks_; }

protected:
    void awake() override;
    void start() override;
    void fixed_update() override;
    void update() override;
    void on_disable() override;

private:
    Rigidbody* body();
    Animator* animator() const;
    void make_bite();
    void check_ground(Rigidbody& rb);
    // The height of a ledge just ahead along `heading` that the animal can step up; 0: none.
    float ledge_ahead(const Rigidbody& rb, const glm::vec3& heading) const;
    void step_attack(float dt);
    void aim_bite();

    glm::vec2 input_{0.0f};
    bool run_ = false;
    bool grounded_ = false;
    bool jump_pending_ = false;
    bool stepping_ = false;       // in the air from a step up
    bool attack_pending_ = false;
    float attack_left_ = 0.0f;    // seconds the bite stays out
    float jump_lock_ = 0.0f;      // seconds after take-off before the ground counts again
    glm::vec3 pushed_{0.0f};      // horizontal velocity given at the last step
    float slip_ = 0.0f;           // m/s that ground friction takes off a step, estimated
    int32_t jumps_ = 0;
    int32_t steps_up_ = 0;
    int32_t attacks_ = 0;
    bool told_no_body_ = false;
};

}  // namespace bt
