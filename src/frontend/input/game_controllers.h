// GameControllers: the SDL game controllers plugged in, opened as they arrive and closed as
// they leave, and the state of their sticks and buttons as read from events (so every pad
// counts, and events pushed by tests count as a pad would).
//
// Mapping: left stick moves (a dead zone of 0.2), the right stick turns the camera (the same
// dead zone), A jumps, X attacks, the shoulders or the right trigger run, B and Back are the
// back key. The D-pad and a flick of the left stick (pushed past half way from rest) are
// reported as steps, which move the UI's focus while a panel is up.
//
// Each pad keeps its own sticks, triggers and shoulders: the stick that moves the dog is the
// one pushed furthest, so a second pad resting in its dead zone takes nothing from the first,
// and a pad unplugged lets go of its own input only.
#pragma once

#include <map>
#include <memory>

#include <glm/vec2.hpp>

union SDL_Event;
struct _SDL_GameController;

namespace bt::frontend {

class GameControllers {
public:
    enum class Press { None, Jump, Attack, Back, Up, Down, Left, Right, Unplugged };

    GameControllers();
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    // Takes controller events; a button press, a step or an unplugging that means something
    // is returned.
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
    // What one pad holds, by its instance id.
    struct Held {
        glm::vec2 axes{0.0f};       // raw left stick, -1..1, SDL's y down
        glm::vec2 look_axes{0.0f};  // raw right stick, likewise
        float trigger = 0;
        int shoulders = 0;          // shoulder buttons held
        bool flicked = false;       // the left stick is out past the flick and has not come back
    };
    Press flick(Held& held);

    std::map<int, std::unique_ptr<_SDL_GameController, Closer>> pads_;  // by instance id
    std::map<int, Held> held_;                                          // by instance id
    bool sdl_controllers_ = false;
};

}  // namespace bt::frontend
