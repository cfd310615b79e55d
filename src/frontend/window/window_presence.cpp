/*
 * Folds SDL app and window events into independent flags and reports an event only when it flips
 * their combined answer.
 */
#include "frontend/window/window_presence.h"

#include <SDL2/SDL.h>

namespace bt::frontend {

bool WindowPresence::handle(const SDL_Event& e, uint32_t window_id) {
    const bool before = present();
    switch (e.type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: background_ = true; break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: background_ = false; break;
        case SDL_WINDOWEVENT:
            // Skipped events leave the window flags at their last values; the app background cases
            // above count either way.
            if (!follow_window_ || e.window.windowID != window_id) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
                case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                // A minimised window can come back maximised, so this clears the flag too.
                case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
                case SDL_WINDOWEVENT_HIDDEN: hidden_ = true; break;
                case SDL_WINDOWEVENT_SHOWN: hidden_ = false; break;
                default: break;
            }
            break;
        default: break;
    }
    // Minimising, then losing focus, gives true then false; coming back gives true only once both
    // flags are undone.
    return present() != before;
}

}  // namespace bt::frontend
