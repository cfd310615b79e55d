/*
 * Opens, measures and closes an SDL window with an OpenGL ES context. open() starts SDL video,
 * sets the context attributes, creates the window and then the context; close() undoes these in
 * reverse and copes with any of them not having happened, so open() also uses it to clean up after
 * a failure. The size, state and swap methods can be called without a window and then return zero,
 * false or their input, or do nothing.
 */
#include "frontend/window/game_window.h"

#include <SDL2/SDL.h>

#include "engine/core/log.h"

namespace bt::frontend {

GameWindow::~GameWindow() { close(); }

bool GameWindow::open(const WindowOptions& options, std::string& error) {
    // Reopening starts from nothing, so even a call refused for its size leaves the previous
    // window closed.
    close();
    if (options.size.x <= 0 || options.size.y <= 0) {
        error = "window size must be positive, got " + std::to_string(options.size.x) + "x" +
                std::to_string(options.size.y);
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    // Set as soon as SDL has started, so that close() balances this start on the later failure
    // paths too.
    sdl_video_ = true;
    // Touch is read as touch; the mouse stays the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.size.x, options.size.y, flags);
    if (!window_) {
        // The message is taken before close(), whose own SDL calls could replace it.
        error = std::string("cannot open a window: ") + SDL_GetError();
        close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("cannot make an OpenGL ES 3.0 context: ") + SDL_GetError();
        close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    // The swap interval belongs to the current context, hence after SDL_GL_MakeCurrent. vsync_ is
    // true only if it was asked for and SDL accepted it, so the frame pacing can rely on it.
    vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    if (options.vsync && !vsync_) log("Window: vsync is not available here; frames are paced by the clock");
    if (options.fullscreen) set_fullscreen(true);
    return true;
}

void GameWindow::close() {
    // The context goes before its window, and both before the video subsystem they depend on.
    // Nulling each handle makes a second call harmless.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    // Otherwise the next open() with fullscreen set would find the flag already true and
    // set_fullscreen() would return early.
    fullscreen_ = false;
    if (sdl_video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdl_video_ = false;
}

glm::ivec2 GameWindow::drawable_size() const {
    glm::ivec2 s{0};
    if (window_) SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
    return s;
}

glm::ivec2 GameWindow::window_size() const {
    glm::ivec2 s{0};
    if (window_) SDL_GetWindowSize(window_, &s.x, &s.y);
    return s;
}

// Scales each axis by drawable size over window size: with a 1280x720 window and a 2560x1440
// drawable, (100, 50) becomes (200, 100). With no window the sizes are zero, and the point comes
// back unchanged instead of dividing by zero.
glm::vec2 GameWindow::to_pixels(glm::vec2 window_point) const {
    glm::ivec2 w = window_size();
    glm::ivec2 d = drawable_size();
    if (w.x <= 0 || w.y <= 0) return window_point;
    return {window_point.x * d.x / w.x, window_point.y * d.y / w.y};
}

bool GameWindow::minimised() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

void GameWindow::set_fullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    // The flag changes only after SDL succeeds, so after a failure the next toggle tries the same
    // switch again.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("Window: cannot ", on ? "enter" : "leave", " full screen: ", SDL_GetError());
        return;
    }
    fullscreen_ = on;
}

void GameWindow::swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

unsigned GameWindow::id() const { return window_ ? SDL_GetWindowID(window_) : 0; }

int GameWindow::refresh_rate() const {
    SDL_DisplayMode mode{};
    // A failed query gives 0, which is also SDL's value for an unspecified rate; FramePacer takes
    // it as not known.
    if (!window_ || SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
    return mode.refresh_rate;
}

}  // namespace bt::frontend
