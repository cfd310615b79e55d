/*
 * Keeps a record of held input for each controller, updated by handle() from SDL events and polled
 * through stick(), look_stick() and run(). One-off actions come back from handle() as a Press
 * instead, including steps made by flicking the left stick. Open pads and held input live in
 * separate maps under the same instance id, so events from a pad that was never opened still
 * count.
 */
#include "frontend/input/game_controllers.h"

#include <SDL2/SDL.h>

#include <glm/glm.hpp>

#include "engine/core/log.h"

namespace bt::frontend {
namespace {
constexpr float kDeadZone = 0.2f;
constexpr float kFlickOut = 0.5f;   // a flick: the stick pushed this far from rest
constexpr float kFlickBack = 0.3f;  // and back inside this before the next one
// Sint16 reaches -32768, which would come out just below -1 without the clamp.
float axis_value(Sint16 v) { return glm::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

// A raw stick (SDL's y down) as y up, zero inside the dead zone and rescaled past it so a
// small push gives a small move.
glm::vec2 shaped(glm::vec2 raw) {
    glm::vec2 v{raw.x, -raw.y};
    float len = glm::length(v);
    // Also keeps a centred stick, with length 0, away from the division below.
    if (len < kDeadZone) return {0, 0};
    // Rescaling avoids a jump at the edge of the dead zone: a push of 0.6 gives (0.6 - 0.2) / 0.8
    // = 0.5. Corners, where the raw length can pass 1, are capped at 1.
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
    // Pads must be closed while the subsystem is still up; left to the member destructors, they
    // would close after the quit below.
    pads_.clear();
    if (sdl_controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Gives one step per push, with a gap between the two thresholds so that a stick trembling near
// one of them doesn't repeat. Pushed to 0.6 it steps once, at 0.4 it stays silent, and at 0.25 it
// is armed again, though that call still returns None.
GameControllers::Press GameControllers::flick(Held& held) {
    const glm::vec2 v{held.axes.x, -held.axes.y};
    const float len = glm::length(v);
    if (held.flicked) {
        if (len < kFlickBack) held.flicked = false;
        return Press::None;
    }
    if (len < kFlickOut) return Press::None;
    held.flicked = true;
    // The larger axis picks the direction, and a tie counts as vertical.
    if (std::abs(v.x) > std::abs(v.y)) return v.x > 0 ? Press::Right : Press::Left;
    return v.y > 0 ? Press::Up : Press::Down;
}

GameControllers::Press GameControllers::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // For an added device `which` is a device index, but the later events carry the instance
        // id, so the maps are keyed by the latter.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            log("Input: game controller \"", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?",
                "\" connected");
            pads_[id].reset(pad);
        }
        return Press::None;
    case SDL_CONTROLLERDEVICEREMOVED: {
        // Both maps must be erased, hence two separate statements: joined by ||, the second erase
        // would be skipped whenever the first succeeded.
        const bool opened = pads_.erase(e.cdevice.which) > 0;
        const bool seen = held_.erase(e.cdevice.which) > 0;
        if (!opened && !seen) return Press::None;
        log("Input: a game controller was unplugged");
        return Press::Unplugged;
    }
    case SDL_CONTROLLERAXISMOTION: {
        Held& held = held_[e.caxis.which];
        const float v = axis_value(e.caxis.value);
        switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: held.axes.x = v; return flick(held);
        case SDL_CONTROLLER_AXIS_LEFTY: held.axes.y = v; return flick(held);
        case SDL_CONTROLLER_AXIS_RIGHTX: held.look_axes.x = v; break;
        case SDL_CONTROLLER_AXIS_RIGHTY: held.look_axes.y = v; break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: held.trigger = v; break;
        default: break;
        }
        return Press::None;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        Held& held = held_[e.cbutton.which];
        switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            // A count rather than a flag: with both shoulders down, letting go of one leaves 1 and
            // the run goes on. The floor of 0 absorbs a release that arrives after release_all()
            // has cleared the count.
            held.shoulders = glm::max(0, held.shoulders + (down ? 1 : -1));
            return Press::None;
        case SDL_CONTROLLER_BUTTON_A: return down ? Press::Jump : Press::None;
        case SDL_CONTROLLER_BUTTON_X: return down ? Press::Attack : Press::None;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK: return down ? Press::Back : Press::None;
        // The same values as a flick; InputMapper::pad tells them apart by the event type.
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return down ? Press::Up : Press::None;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return down ? Press::Down : Press::None;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return down ? Press::Left : Press::None;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return down ? Press::Right : Press::None;
        default: return Press::None;
        }
    }
    default: return Press::None;
    }
}

glm::vec2 GameControllers::stick() const {
    glm::vec2 best{0.0f};
    // Compares shaped sticks, so pushes of 0.1 and 0.6 count as 0 and 0.5. On a tie the lowest
    // instance id wins.
    for (const auto& [id, held] : held_)
        if (glm::vec2 v = shaped(held.axes); glm::length(v) > glm::length(best)) best = v;
    return best;
}

glm::vec2 GameControllers::look_stick() const {
    glm::vec2 best{0.0f};
    for (const auto& [id, held] : held_)
        if (glm::vec2 v = shaped(held.look_axes); glm::length(v) > glm::length(best)) best = v;
    return best;
}

bool GameControllers::run() const {
    for (const auto& [id, held] : held_)
        if (held.shoulders > 0 || held.trigger > 0.5f) return true;
    return false;
}

void GameControllers::release_all() {
    // Entries are reset, not erased, and pads stay open. A stick still held out reads as centred
    // until its next axis event.
    for (auto& [id, held] : held_) held = Held{};
}

}  // namespace bt::frontend
