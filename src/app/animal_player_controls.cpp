/*
 * Passes the window's held and one-shot input to the AnimalController on the "Player" object, and
 * its look input to the camera rig. Each call looks its receiver up afresh and does nothing when
 * there is none. What was last sent is remembered, so an unchanged state is not written again.
 */
#include "app/animal_player_controls.h"

#include "engine/core/engine.h"
#include "game/camera/CameraManager.h"

namespace bt {

AnimalController* AnimalPlayerControls::player() const {
    GameObject* o = engine_.find_with_tag("Player");
    return o ? o->get_component<AnimalController>() : nullptr;
}

bool AnimalPlayerControls::steering() const {
    const AnimalController* animal = player();
    return animal && animal->is_active_and_enabled();
}

void AnimalPlayerControls::hold(const frontend::PlayerInput& input) {
    AnimalController* animal = player();
    if (!animal) {
        // Forgetting the target makes the next animal found count as new, even if the held input
        // has not changed meanwhile.
        last_target_ = {};
        return;
    }
    bool new_target = last_target_.get() != animal;
    if (!new_target && last_sent_ && *last_sent_ == input) return;
    // A new animal starts still: it only hears of input that is actually held.
    if (new_target && input == frontend::PlayerInput{}) {
        last_target_ = Ref<AnimalController>(animal);
        last_sent_ = input;
        return;
    }
    animal->set_input(input.move);
    animal->set_run(input.run);
    last_target_ = Ref<AnimalController>(animal);
    last_sent_ = input;
}

void AnimalPlayerControls::jump() {
    if (AnimalController* animal = player()) animal->jump();
}

void AnimalPlayerControls::attack() {
    if (AnimalController* animal = player()) animal->attack();
}

void AnimalPlayerControls::look(glm::vec2 turn) {
    CameraManager* rig = CameraManager::singelton.get();
    if (!rig) return;
    // One zero gets through after a turn to stop the rig; further zeros are dropped.
    if (turn == glm::vec2(0.0f) && last_look_ == turn) return;
    last_look_ = turn;
    // Each drive step turns the rig by input × turn factor degrees.
    const float factor = rig->isController ? rig->turnSpeedController : rig->turnSpeed;
    if (factor == 0) return;
    // The factor cancels out: turn.x = 0.5 gives 90 / factor, hence 90 degrees.
    rig->x = turn.x * 180.0f / factor;
    rig->y = turn.y * 180.0f / factor;
}

}  // namespace bt
