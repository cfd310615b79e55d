// WindowedGame: the game in a window. Each frame: the window's events go to the input mapper
// (keys, mouse, touch, pads; resizes set the UI's screen size), the engine steps, the 3D view
// and then the UI are drawn, and the frame is swapped (vsync), then paced to the device's
// target frame rate when it sets one (FramePacer). The system's low-memory event becomes the
// device's low-memory warning. A minimised window keeps the game running but draws nothing. The loop ends when the window is closed or the game quits (Device::quit).
// A window minimised, hidden or unfocused, or an app sent to the background, tells the device
// the player is away (Device::set_focused, WindowPresence); its return tells it they are back.
//
// The renderers come from frontend/render3d and frontend/ui; while a renderer is not built,
// the frame shows a plain sky colour in its place. The adverts (AdOverlay) are drawn last and
// see each event first: under a full-screen advert the game gets no input.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "frontend/input/input_mapper.h"
#include "frontend/screenshot.h"
#include "frontend/window/frame_pacer.h"
#include "frontend/window/game_window.h"
#include "frontend/window/window_presence.h"

namespace bt {
class Engine;
}

namespace bt::frontend {

struct RunOptions {
    std::optional<int> frames;                       // end after this many frames
    std::optional<std::filesystem::path> screenshot; // written from the last frame drawn
    bool fixed_step = false;   // every frame is 1/60 s of game time, however long it took to draw
    bool step_engine = true;   // false: only draw the game as it stands (after a script)
};

struct FrameStats {
    int frames = 0;
    int scene_draw_calls = 0;  // last frame, the shadow map's pass included
    long triangles = 0;
    int shadow_draw_calls = 0;  // last frame's shadow map pass (0 when none was drawn)
    long shadow_triangles = 0;
    int shadow_map_size = 0;
    int shadow_caster_calls = 0;  // every caster the shadow map shows, the cached ones included
    long shadow_caster_triangles = 0;
    double shadow_cpu_ms = 0.0;   // the last frame's shadow pass, in this thread's CPU time
    int ui_draw_calls = 0;
    float ui_covered = 0.0f;      // the UI's blended pixels over the window's
    double step_cpu_ms = 0.0;  // the last frame's game step, in this thread's CPU time
    double draw_cpu_ms = 0.0;  // the last frame's drawing and swap, in this thread's CPU time
    float render_scale = 1.0f;  // the world's share of its base size (RenderScaleGovernor)
    glm::ivec2 render_size{0};  // the world's pixels, last frame
    int quality_drop = 0;       // steps the governor took below the device's quality
};

class AdOverlay;

class WindowedGame {
public:
    using Clock = std::chrono::steady_clock;

    // `controls` (may be null) receives the player's held input and presses.
    WindowedGame(Engine& engine, PlayerControls* controls);
    ~WindowedGame();
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    // The window, its context and the renderers; false with `error` set.
    [[nodiscard]] bool open(const WindowOptions& options, std::string& error);

    // One frame: events, a step of `step` seconds (none when empty), draw, swap.
    // False once the window was closed or the game quit.
    bool frame(std::optional<double> step);
    void draw();  // into the back buffer, without swapping
    Pixels capture() const;  // the back buffer as draw() left it

    // Frames until the end (see RunOptions); 0, or 4 with `error` set when the screenshot failed.
    int run(const RunOptions& options, std::string& error);

    // When the first frame is shown, a log line says how long it took from `start`.
    void set_start_time(Clock::time_point start) { start_ = start; }

    GameWindow& window() { return window_; }
    InputMapper& input() { return input_; }
    AdOverlay& ads() { return *ads_; }
    const FrameStats& stats() const { return stats_; }
    void set_paced(bool on) { pace_ = on; }  // off: frame() never waits
    // The world's render scale: fixed (0.25..1), or governed by the frame intervals when empty.
    void set_render_scale(std::optional<float> scale);
    // Off: the frames' intervals leave the render scale alone (counted frames, screenshots).
    void set_governed(bool on);
    // Off: the shadow map is drawn whole each frame, with no cache of the still casters.
    void set_shadow_cache(bool on);
    bool has_scene_renderer() const;
    bool has_ui_renderer() const;
    WindowPresence& presence() { return presence_; }

private:
    struct Renderers;
    void sync_screen_size();
    bool pump_events();

    Engine& engine_;
    GameWindow window_;
    InputMapper input_;
    std::unique_ptr<Renderers> renderers_;
    std::unique_ptr<AdOverlay> ads_;  // the adverts over the game, and their input
    FrameStats stats_;
    int quality_ = -1;
    bool closed_ = false;
    bool pace_ = true;
    std::optional<Clock::time_point> start_;
    std::optional<Clock::time_point> last_shown_;  // when the last frame was swapped
    bool governed_ = true;
    FramePacer pacer_;
    WindowPresence presence_;
};

}  // namespace bt::frontend
