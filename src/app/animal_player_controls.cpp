#include "app/animal_player_controls.h"

#include "engine/core/engine.h"

namespace bt {

AnimalController* AnimalPlayerControls::player() const {
    GameObject* o = engine_.find_with_tag("Player");
    return o ? o->get_component<AnimalController>() : nullptr;
}

void AnimalPlayerControls::hold(const frontend::PlayerInput& input) {
    AnimalController* animal = player();
    if (!animal) {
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

}  // namespace bt
