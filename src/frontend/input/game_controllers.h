// GameControllers: the SDL game controllers plugged in, opened as they arrive and closed as
// they leave, and the state of their sticks and buttons as read from events (so every pad
// counts, and events pushed by tests count as a pad would).
//
// Mapping: left stick moves (a dead zone of 0.2), the right stick turns the camera (the same
// dead zone), A jumps, X attacks, the shoulders or the right trigger run, B and Back are the
// back key.
#pragma once

#include <map>
#include <memory>

#include <glm/vec2.hpp>

union SDL_Event;
struct _SDL_GameController;

namespace bt::frontend {

class GameControllers {
public:
    enum class Press { None, Jump, Attack, Back };

    GameControllers();
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    // Takes controller events; a button press that means something is returned.
    Press handle(const SDL_Event& event);
    glm::vec2 stick() const;       // length <= 1, y forward
    glm::vec2 look_stick() const;  // the right stick: length <= 1, y up
    bool run() const;
    void release_all();       // focus lost: nothing held
    int open_count() const { return static_cast<int>(pads_.size()); }

private:
    struct Closer {
        void operator()(_SDL_GameController* pad) const;
    };
    std::map<int, std::unique_ptr<_SDL_GameController, Closer>> pads_;  // by instance id
    glm::vec2 axes_{0.0f};       // raw left stick, -1..1, SDL's y down
    glm::vec2 look_axes_{0.0f};  // raw right stick, likewise
    float trigger_ = 0;
    int shoulders_ = 0;     // shoulder buttons held
    bool sdl_controllers_ = false;
};

}  // namespace bt::frontend
