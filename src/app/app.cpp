#include "app/app.h"

#include <cstdlib>
#include <filesystem>

#include "app/command_line.h"
#include "app/game_setup.h"
#include "app/scenario_parser.h"
#include "app/scenario_runner.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/store/data_dir.h"
#include "engine/store/settings_store.h"
#include "scenes/content/content_loader.h"

namespace bt {
namespace {
bool has_display() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
}  // namespace

int run_app(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    auto parsed = parse_command_line(args);
    if (auto* msg = std::get_if<std::string>(&parsed)) {
        err << "barktown: " << *msg << "\n" << "Try 'barktown --help'.\n";
        return 2;
    }
    const Options& opt = std::get<Options>(parsed);
    if (opt.help) {
        out << usage_text();
        return 0;
    }
    if (opt.version) {
        out << "barktown " << BT_VERSION << "\n";
        return 0;
    }

    // Read the script before touching anything on disk.
    bool demo = !opt.script;
    std::filesystem::path script_path = opt.script ? std::filesystem::path(*opt.script) : demo_script_path();
    auto script = scenario::parse_file(script_path);
    if (auto* e = std::get_if<scenario::ParseError>(&script)) {
        err << "barktown: " << e->message << "\n";
        return 2;
    }
    // Content is checked whole before any scene starts.
    std::filesystem::path content_dir = opt.content_dir ? std::filesystem::path(*opt.content_dir) : shipped_content_dir();
    auto content = load_content(content_dir);
    if (auto* msg = std::get_if<std::string>(&content)) {
        err << "barktown: content refused: " << *msg << "\n";
        return 2;
    }
    if (!opt.headless && has_display())
        out << "barktown: the windowed game is not built yet; running headless\n";

    std::filesystem::path data_dir = opt.data_dir ? std::filesystem::path(*opt.data_dir) : default_data_dir();
    std::string why;
    if (data_dir.empty()) {
        err << "barktown: no data folder: set XDG_DATA_HOME or HOME, or pass --data-dir\n";
        return 3;
    }
    if (!prepare_data_dir(data_dir, why)) {
        err << "barktown: " << why << "\n";
        return 3;
    }
    auto store = SettingsStore::open(data_dir / kSettingsFileName, why);
    if (!store) {
        err << "barktown: cannot open the settings store: " << why << "\n";
        return 3;
    }

    if (opt.seed) Random::seed(*opt.seed);
    else Random::seed_from_clock();

    Engine engine;
    engine.set_store(std::move(store));
    GameSetup setup{data_dir, opt.device_memory_mb, true};
    install_game(engine, setup, std::get<GameContent>(content));

    scenario::ScenarioRunner runner(engine, out);
    runner.set_narrate(demo);
    if (demo) Log::set_echo(false);  // the narration prints the game's lines itself
    if (demo) out << "Barktown demo (" << script_path.string() << ")\n";
    scenario::RunResult result = runner.run(std::get<scenario::Script>(script));
    return result.exit_code();
}

}  // namespace bt
