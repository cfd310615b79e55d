// AnimalPlayerControls: the window's player input for the dog — the AnimalController on the
// active object tagged "Player", looked up each frame (scenes come and go). Held input is
// passed on when it changes, or when the player's animal is a new one, so the game's own
// drivers (the task autopilot, scripts) keep the input they set while no key is held.
//
// The look turn goes to the scene's follow camera rig (CameraManager::singelton) as its turn
// inputs x and y, scaled by the rig's turn factor so that a half turn of input turns it 180
// degrees; a frame without a turn writes 0 once, so the rig keeps its yaw and tilt.
#pragma once

#include <optional>

#include "engine/core/ref.h"
#include "frontend/input/player_controls.h"
#include "sdk/animal/animal_controller.h"

namespace bt {

class Engine;

class AnimalPlayerControls : public frontend::PlayerControls {
public:
    explicit AnimalPlayerControls(Engine& engine) : engine_(engine) {}

    void hold(const frontend::PlayerInput& input) override;
    void jump() override;
    void attack() override;
    void look(glm::vec2 turn) override;
    bool steering() const override;

    AnimalController* player() const;  // null when no player is about

private:
    Engine& engine_;
    Ref<AnimalController> last_target_;
    std::optional<frontend::PlayerInput> last_sent_;
    glm::vec2 last_look_{0.0f};
};

}  // namespace bt
