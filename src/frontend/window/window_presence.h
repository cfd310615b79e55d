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
    bool present() const { return !minimised_ && !hidden_ && !background_ && focused_; }
    // Off: the window's own events count for nothing (a page in a browser tab says for itself
    // when it is hidden or frozen; its focus is only the keyboard's).
    void set_follows_window(bool on) { follow_window_ = on; }

private:
    bool focused_ = true;
    bool minimised_ = false;
    bool hidden_ = false;
    bool background_ = false;
    bool follow_window_ = true;
};

}  // namespace bt::frontend
