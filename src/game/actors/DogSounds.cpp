/*
 * Turns changes since the last update into sound, comparing the controller's attack count and the
 * object's position with the values kept from before. A changed count plays one bite, however many
 * attacks it covers. Ground distance adds up in walked_ until it fills a stride, which plays a
 * step and restarts the sum.
 */
#include "game/actors/DogSounds.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "game/core/SoundManager_Script.h"
#include "sdk/animal/animal_controller.h"

BT_REFLECT(DogSounds) {
    t.field("stride", &DogSounds::stride)
        .field("run_stride", &DogSounds::run_stride)
        .field("steps", &DogSounds::steps)
        .field("bites", &DogSounds::bites);
}

void DogSounds::start() {
    last_ = transform().position();
    if (auto* dog = game_object().get_component<bt::AnimalController>()) attacks_seen_ = dog->attacks();
}

void DogSounds::update() {
    auto* dog = game_object().get_component<bt::AnimalController>();
    auto* voice = game_object().get_component<bt::AudioSource>();
    const glm::vec3 now = transform().position();
    glm::vec3 moved = now - last_;
    // Stored before the early returns, so distance covered in the air is not added on landing.
    last_ = now;
    if (!dog || !voice) return;
    if (dog->attacks() != attacks_seen_) {
        attacks_seen_ = dog->attacks();
        ++bites;
        SoundManager_Script::effect("bite").play_one_shot(*voice);
    }
    if (!dog->grounded()) return;
    moved.y = 0;
    walked_ += glm::length(moved);
    // A teleport (a respawn, a level start) is no walk.
    if (glm::length(moved) > run_stride * 2) walked_ = 0;
    // Equal speeds would divide by zero, so they give 0. Halfway between them gives 0.5 and, with
    // the default strides, a footfall every 1.1 metres.
    const float run = dog->run_speed > dog->walk_speed
                          ? std::clamp((dog->speed() - dog->walk_speed) / (dog->run_speed - dog->walk_speed), 0.0f, 1.0f)
                          : 0.0f;
    const float length = stride + (run_stride - stride) * run;
    if (walked_ >= length) {
        walked_ = 0;
        ++steps;
        SoundManager_Script::effect("step").play_one_shot(*voice);
    }
}
