/*
 * Controller events are folded into one set of raw axes, a trigger value and a shoulder count
 * shared by all pads, while pads_ only keeps the devices open. handle() updates that state and
 * returns one-off presses; stick(), look_stick() and run() work out their answers from it when
 * asked. An axis keeps its last value until another event or release_all() changes it.
 */
#include "frontend/input/game_controllers.h"

#include <SDL2/SDL.h>

#include <glm/glm.hpp>

#include "engine/core/log.h"

namespace bt::frontend {
namespace {
constexpr float kDeadZone = 0.2f;
// Sint16 reaches -32768, which divides to just below -1, hence the clamp.
float axis_value(Sint16 v) { return glm::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

// A raw stick (SDL's y down) as y up, zero inside the dead zone and rescaled past it so a
// small push gives a small move.
glm::vec2 shaped(glm::vec2 raw) {
    glm::vec2 v{raw.x, -raw.y};
    float len = glm::length(v);
    if (len < kDeadZone) return {0, 0};
    // A push of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5; a corner push of length 1.41 is held to 1.
    float scaled = glm::min(1.0f, (len - kDeadZone) / (1.0f - kDeadZone));
    return v / len * scaled;
}
}  // namespace

void GameControllers::Closer::operator()(_SDL_GameController* pad) const { SDL_GameControllerClose(pad); }

GameControllers::GameControllers() {
    sdl_controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!sdl_controllers_) log("Input: game controllers are not available: ", SDL_GetError());
}

GameControllers::~GameControllers() {
    // Pads must be closed while the subsystem is still up; the member's own destructor would run
    // after SDL_QuitSubSystem().
    pads_.clear();
    if (sdl_controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

GameControllers::Press GameControllers::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            // `which` is a device index when a pad arrives but an instance id when it leaves, so
            // the map is keyed by instance id.
            int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            log("Input: game controller \"", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?",
                "\" connected");
            pads_[id].reset(pad);
        }
        return Press::None;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (pads_.erase(e.cdevice.which)) log("Input: a game controller was unplugged");
        // The state doesn't record which pad set it, so all of it is zeroed lest the lost pad's
        // stick stay pushed.
        release_all();
        return Press::None;
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) axes_.x = axis_value(e.caxis.value);
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) axes_.y = axis_value(e.caxis.value);
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX) look_axes_.x = axis_value(e.caxis.value);
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY) look_axes_.y = axis_value(e.caxis.value);
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) trigger_ = axis_value(e.caxis.value);
        return Press::None;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            // A release can arrive after release_all() has zeroed the count; the floor keeps it
            // from reaching -1 and cancelling the next press.
            shoulders_ = glm::max(0, shoulders_ + (down ? 1 : -1));
            return Press::None;
        case SDL_CONTROLLER_BUTTON_A: return down ? Press::Jump : Press::None;
        case SDL_CONTROLLER_BUTTON_X: return down ? Press::Attack : Press::None;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK: return down ? Press::Back : Press::None;
        default: return Press::None;
        }
    }
    default: return Press::None;
    }
}

glm::vec2 GameControllers::stick() const { return shaped(axes_); }

glm::vec2 GameControllers::look_stick() const { return shaped(look_axes_); }

bool GameControllers::run() const { return shoulders_ > 0 || trigger_ > 0.5f; }

void GameControllers::release_all() {
    axes_ = {0, 0};
    look_axes_ = {0, 0};
    trigger_ = 0;
    shoulders_ = 0;
}

}  // namespace bt::frontend
