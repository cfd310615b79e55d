#include "frontend/windowed_game.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <ctime>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/ui/ui_service.h"
#include "frontend/ads/ad_overlay.h"

// The renderers are built beside the window; a tree without them still opens a window.
#if __has_include("frontend/render3d/scene_renderer.h")
#include "frontend/render3d/scene_renderer.h"
// Defined only when the header exists. Code that names SceneRenderer needs this guard, or a tree
// without it stops compiling.
#define BT_SCENE_RENDERER 1
#endif
#if __has_include("frontend/ui/ui_renderer.h")
#include "frontend/ui/ui_renderer.h"
#define BT_UI_RENDERER 1
#endif

namespace bt::frontend {

namespace {
// CPU time of the calling thread, in ms: what the frame costs this thread, without the time
// it waits for the GL driver's own threads.
double thread_cpu_ms() {
    // Only differences between two readings are used. One second and 500,000,000 ns give 1500 ms.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
}  // namespace

// The pointers stay null until open() fills them, so their users test them first.
struct WindowedGame::Renderers {
#ifdef BT_SCENE_RENDERER
    std::unique_ptr<SceneRenderer> scene;
#endif
#ifdef BT_UI_RENDERER
    std::unique_ptr<UiRenderer> ui;
#endif
};

WindowedGame::WindowedGame(Engine& engine, PlayerControls* controls)
    : engine_(engine),
      input_(engine, controls),
      renderers_(std::make_unique<Renderers>()),
      ads_(std::make_unique<AdOverlay>(engine)) {
    // The hooks ask window_ at each call, so a resize needs no new hook. They capture this, so the
    // object must stay at its address while they are in use.
    input_.set_to_pixels([this](glm::vec2 p) { return window_.to_pixels(p); });
    ads_->set_to_pixels([this](glm::vec2 p) { return window_.to_pixels(p); });
    input_.on_toggle_fullscreen([this] { window_.toggle_fullscreen(); });
}

// The renderers hold GL objects: they go before the context does.
WindowedGame::~WindowedGame() {
    // Runs while window_ is still alive, since members are destroyed only after this body.
    renderers_.reset();
    ads_.reset();
}

bool WindowedGame::has_scene_renderer() const {
#ifdef BT_SCENE_RENDERER
    return renderers_->scene != nullptr;
#else
    return false;
#endif
}

bool WindowedGame::has_ui_renderer() const {
#ifdef BT_UI_RENDERER
    return renderers_->ui != nullptr;
#else
    return false;
#endif
}

void WindowedGame::set_render_scale(std::optional<float> scale) {
#ifdef BT_SCENE_RENDERER
    if (renderers_->scene) renderers_->scene->governor().set_fixed(scale);
#else
    (void)scale;
#endif
}

void WindowedGame::set_governed(bool on) {
    governed_ = on;
    last_shown_.reset();
}

bool WindowedGame::open(const WindowOptions& options, std::string& error) {
    // Drops renderers from an earlier open() while their context still exists; window_.open()
    // begins by closing it.
    renderers_ = std::make_unique<Renderers>();
    if (!window_.open(options, error)) return false;
    log("Window: ", window_.drawable_size().x, "x", window_.drawable_size().y, ", ",
        reinterpret_cast<const char*>(glGetString(GL_VERSION)), " (", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
        ")");
#ifdef BT_SCENE_RENDERER
    renderers_->scene = std::make_unique<SceneRenderer>();
    if (!renderers_->scene->init(error)) {
        error = "the 3D renderer cannot start: " + error;
        return false;
    }
#endif
#ifdef BT_UI_RENDERER
    renderers_->ui = std::make_unique<UiRenderer>();
    if (!renderers_->ui->init(error)) {
        error = "the UI renderer cannot start: " + error;
        return false;
    }
#endif
    if (!ads_->init(error)) {
        error = "the advert overlay cannot start: " + error;
        return false;
    }
    closed_ = false;
    sync_screen_size();
    return true;
}

// Gives the UI service the drawable size, but only when it differs. A zero size is skipped, so the
// UI keeps its last usable one.
void WindowedGame::sync_screen_size() {
    glm::ivec2 px = window_.drawable_size();
    UiService* ui = engine_.service<UiService>();
    if (ui && px.x > 0 && px.y > 0 && ui->screen_size() != glm::vec2(px)) ui->set_screen_size(glm::vec2(px));
}

bool WindowedGame::pump_events() {
    // A full-screen advert that has just come up lets go of what the player held.
    if (ads_->begin_frame(window_.drawable_size())) input_.release_all();
    if (UiService* ui = engine_.service<UiService>()) {
        const UiService::Insets& in = ui->safe_insets();
        const glm::vec2 px(window_.drawable_size());
        ads_->set_safe_area({{in.left, in.top}, px - glm::vec2(in.left + in.right, in.top + in.bottom)});
        ui->set_top_inset(ads_->top_band());  // clear of a top banner
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) closed_ = true;
        // The system is short of memory (phones send this): the game's handlers free what they can.
        if (e.type == SDL_APP_LOWMEMORY)
            if (Device* device = engine_.service<Device>()) device->raise_low_memory();
        if (presence_.handle(e, window_.id()))
            if (Device* device = engine_.service<Device>()) device->set_focused(presence_.present());
        if (e.type == SDL_WINDOWEVENT && e.window.windowID == window_.id()) {
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                sync_screen_size();
        }
        if (ads_->handle(e)) continue;  // an advert's, not the game's
        input_.handle(e);
    }
    input_.end_frame();
    return !closed_;
}

void WindowedGame::draw() {
    glm::ivec2 size = window_.drawable_size();
    glViewport(0, 0, size.x, size.y);
    if (Device* device = engine_.service<Device>(); device && device->quality_level() != quality_) {
        quality_ = device->quality_level();
#ifdef BT_SCENE_RENDERER
        if (renderers_->scene) renderers_->scene->set_quality(quality_);
#endif
    }
    bool drew_scene = false;
#ifdef BT_SCENE_RENDERER
    if (renderers_->scene) {
        const glm::ivec2 points = window_.window_size();
        if (points.x > 0) renderers_->scene->set_pixel_ratio(static_cast<float>(size.x) / static_cast<float>(points.x));
        renderers_->scene->draw(engine_, size);
        const SceneRenderer::Stats& s = renderers_->scene->stats();
        stats_.scene_draw_calls = s.draw_calls;
        stats_.triangles = s.triangles;
        stats_.shadow_draw_calls = s.shadow_draw_calls;
        stats_.shadow_triangles = s.shadow_triangles;
        stats_.shadow_map_size = s.shadow_map_size;
        stats_.render_scale = s.render_scale;
        stats_.render_size = s.render_size;
        stats_.quality_drop = s.quality_drop;
        drew_scene = true;
    }
#endif
    if (!drew_scene) {
        glClearColor(0.53f, 0.71f, 0.88f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
#ifdef BT_UI_RENDERER
    if (renderers_->ui) {
        renderers_->ui->draw(engine_, size);
        stats_.ui_draw_calls = renderers_->ui->draw_calls();
    }
#endif
    ads_->draw(size);
}

// Call between draw() and swap(): after a swap the back buffer's contents are undefined.
Pixels WindowedGame::capture() const { return read_framebuffer(window_.drawable_size()); }

bool WindowedGame::frame(std::optional<double> step) {
    if (!window_.is_open()) return false;
    if (!pump_events()) return false;
    sync_screen_size();
    const double before_step = thread_cpu_ms();
    if (step) engine_.step(*step);
    const double before_draw = thread_cpu_ms();
    stats_.step_cpu_ms = before_draw - before_step;
    Device* device = engine_.service<Device>();
    if (device && device->quit_requested()) return false;
    if (window_.minimised()) {
        // Nothing to show; do not spin.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        last_shown_.reset();
        return true;
    }
    draw();
    window_.swap();
    stats_.draw_cpu_ms = thread_cpu_ms() - before_draw;
    const Clock::time_point shown = Clock::now();
#ifdef BT_SCENE_RENDERER
    // The time from swap to swap: what the player sees, whichever of the CPU and GPU held it up.
    if (governed_ && last_shown_ && renderers_->scene) {
        if (device && device->target_frame_rate() > 0)
            renderers_->scene->governor().set_budget_ms(1000.0 / device->target_frame_rate());
        renderers_->scene->governor().add_frame(std::chrono::duration<double, std::milli>(shown - *last_shown_).count());
    }
#endif
    last_shown_ = shown;
    ++stats_.frames;
    if (start_ && stats_.frames == 1)
        log("Window: first frame shown ",
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - *start_).count(), " ms after start");
    // A target frame rate caps the loop on top of vsync; without vsync, 60 a second unless
    // the game asks for another rate.
    int fps = device && device->target_frame_rate() > 0 ? device->target_frame_rate() : window_.vsync() ? 0 : 60;
    pacer_.set_rate(pace_ ? fps : 0, window_.vsync(), window_.refresh_rate());
    const Clock::time_point now = Clock::now(), start = pacer_.next_start(now);
    if (start > now) std::this_thread::sleep_until(start);
    return true;
}

int WindowedGame::run(const RunOptions& options, std::string& error) {
    constexpr double kFrame = 1.0 / 60;
    // Counted frames (screenshots, tests) run as fast as they draw.
    pace_ = !options.fixed_step;
    // Counted frames draw the same picture on a fast machine and a slow one.
    if (options.fixed_step) set_governed(false);
    auto last = Clock::now();
    for (int n = 0; !options.frames || n < *options.frames; ++n) {
        bool last_frame = options.frames && n + 1 == *options.frames;
        auto now = Clock::now();
        double real = std::chrono::duration<double>(now - last).count();
        last = now;
        std::optional<double> step;
        if (options.step_engine) step = options.fixed_step || n == 0 ? kFrame : real;
        if (last_frame && options.screenshot) {
            // The picture is read from the back buffer before it is swapped away.
            if (!pump_events()) break;
            sync_screen_size();
            if (step) engine_.step(*step);
            draw();
            Pixels px = capture();
            window_.swap();
            ++stats_.frames;
            if (!write_png(*options.screenshot, px, error)) return 4;
            log("Window: screenshot ", options.screenshot->string(), " (", px.size.x, "x", px.size.y, ")");
            return 0;
        }
        if (!frame(step)) break;
    }
    if (options.screenshot) {
        error = "the window was closed before the screenshot was taken";
        return 4;
    }
    return 0;
}

}  // namespace bt::frontend
