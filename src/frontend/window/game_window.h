// GameWindow: the SDL2 window and its OpenGL ES 3.0 context. Sizes are in drawable pixels
// (what GL draws into); on a high-density screen the window's own size can be smaller, and
// to_pixels() turns window coordinates (mouse, touch) into drawable pixels.
#pragma once

#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace bt::frontend {

struct WindowOptions {
    glm::ivec2 size{1280, 720};
    bool fullscreen = false;
    bool hidden = false;  // tests: a window that is never shown
    bool vsync = true;
    std::string title = "Barktown";
};

class GameWindow {
public:
    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Creates the window and makes its GL ES 3.0 context current; false with `error` set.
    [[nodiscard]] bool open(const WindowOptions& options, std::string& error);
    void close();
    bool is_open() const { return window_ != nullptr; }

    glm::ivec2 drawable_size() const;  // pixels
    glm::ivec2 window_size() const;    // window coordinates
    glm::vec2 to_pixels(glm::vec2 window_point) const;
    bool minimised() const;
    bool vsync() const { return vsync_; }  // swaps wait for the screen
    int refresh_rate() const;              // the screen's, in Hz; 0 when it is not known
    bool fullscreen() const { return fullscreen_; }
    void set_fullscreen(bool on);  // desktop-sized, without a mode change
    void toggle_fullscreen() { set_fullscreen(!fullscreen_); }
    void swap();

    SDL_Window* sdl_window() const { return window_; }
    unsigned id() const;  // SDL's window id, for matching events

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool fullscreen_ = false;
    bool vsync_ = false;
    bool sdl_video_ = false;
};

}  // namespace bt::frontend
