// WindowPresence: whether the player is with the game, from the system's window and app
// events. Away while the window is minimised or hidden, while it has lost the keyboard focus
// (where focus is followed), or while the system has sent the app to the background (phones:
// SDL_APP_WILLENTERBACKGROUND and the like); back when none of these holds any more.
#pragma once

#include <cstdint>

union SDL_Event;

namespace bt::frontend {

class WindowPresence {
public:
    // True when the event changed present().
    bool handle(const SDL_Event& e, uint32_t window_id);
    bool present() const { return !minimised_ && !hidden_ && !background_ && (focused_ || !follow_focus_); }
    // A page in a browser tab has its own word for being away: its focus is only the keyboard's.
    void set_follows_focus(bool on) { follow_focus_ = on; }

private:
    bool focused_ = true;
    bool minimised_ = false;
    bool hidden_ = false;
    bool background_ = false;
    bool follow_focus_ = true;
};

}  // namespace bt::frontend
