#include "app/windowed_app.h"

#include "app/animal_player_controls.h"
#include "app/scenario_runner.h"
#include "engine/core/log.h"
#include "frontend/windowed_game.h"

namespace bt {

int run_windowed(Engine& engine, const Options& opt, const std::optional<scenario::Script>& script,
                 std::chrono::steady_clock::time_point start, std::ostream& out, std::ostream& err) {
    AnimalPlayerControls controls(engine);
    frontend::WindowedGame game(engine, &controls);
    game.set_start_time(start);
    frontend::WindowOptions window;
    if (opt.window_size) window.size = {opt.window_size->first, opt.window_size->second};
    window.fullscreen = opt.fullscreen;
    std::string why;
    if (!game.open(window, why)) {
        err << "barktown: " << why << "\n";
        return 4;
    }

    if (opt.render_scale) game.set_render_scale(*opt.render_scale);
    frontend::RunOptions run;
    run.frames = opt.frames;
    if (opt.screenshot) {
        run.screenshot = *opt.screenshot;
        if (!run.frames) run.frames = 1;
    }
    // Counted frames are exact 1/60 s steps, so the same command draws the same picture.
    run.fixed_step = run.frames.has_value();
    if (script) {
        // The script drives the game as it would headless; the window then shows where it got
        // to: a screenshot draws that state as it is, otherwise play goes on from there.
        scenario::ScenarioRunner runner(engine, out);
        scenario::RunResult result = runner.run(*script);
        if (result.exit_code() != 0) return result.exit_code();
        if (opt.screenshot) run.step_engine = false;
    } else {
        engine.load_scene_now(0);
    }
    int code = game.run(run, why);
    if (code != 0) err << "barktown: " << why << "\n";
    return code;
}

}  // namespace bt
