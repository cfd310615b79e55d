#include "app/app.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/command_line.h"
#include "app/demo_narrator.h"
#include "app/desktop_page_opener.h"
#include "app/game_setup.h"
#include "app/monkey.h"
#include "app/scenario_parser.h"
#include "app/scenario_runner.h"
#include "app/temporary_data_dir.h"
#include "app/windowed_app.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/store/data_dir.h"
#include "engine/store/settings_store.h"
#include "frontend/audio/mixer_audio_backend.h"
#include "scenes/content/content_loader.h"

namespace bt {
namespace {
constexpr const char* kLogFileName = "barktown.log";

bool has_display() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// --audio-out: the mix from the first frame on goes to the file.
bool write_sound(NullAudioBackend& audio, const Options& opt, std::ostream& err) {
    if (!opt.audio_out) return true;
    std::string why;
    if (audio.write_to(*opt.audio_out, why)) return true;
    err << "barktown: " << why << "\n";
    return false;
}
}  // namespace

int run_app(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto start = std::chrono::steady_clock::now();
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

    // The window opens when there is a display to show it on, or when a picture is asked for
    // (which then says what is missing); otherwise the game runs headless.
    const bool windowed =
        !opt.headless && !opt.monkey && (has_display() || opt.screenshot || opt.window_size || opt.frames);

    // Read the script before touching anything on disk. The window needs none; headless
    // without one plays the demo.
    bool demo = !opt.script && !windowed && !opt.monkey;
    std::optional<scenario::Script> script;
    std::filesystem::path script_path = opt.script ? std::filesystem::path(*opt.script) : demo_script_path();
    if (opt.script || demo) {
        auto parsed_script = scenario::parse_file(script_path);
        if (auto* e = std::get_if<scenario::ParseError>(&parsed_script)) {
            err << "barktown: " << e->message << "\n";
            return 2;
        }
        script = std::move(std::get<scenario::Script>(parsed_script));
    }
    // Content is checked whole before any scene starts.
    std::filesystem::path content_dir = opt.content_dir ? std::filesystem::path(*opt.content_dir) : shipped_content_dir();
    auto content = load_content(content_dir);
    if (auto* msg = std::get_if<std::string>(&content)) {
        err << "barktown: content refused: " << *msg << "\n";
        return 2;
    }
    std::string why;
    // The demo plays on a fresh folder of its own, so it never touches the player's save and
    // passes the same way every time; --data-dir still chooses one.
    std::optional<TemporaryDataDir> demo_data;
    if ((demo || opt.monkey) && !opt.data_dir) {
        demo_data.emplace(why);
        if (demo_data->path().empty()) {
            err << "barktown: " << why << "\n";
            return 3;
        }
    }
    std::filesystem::path data_dir = opt.data_dir   ? std::filesystem::path(*opt.data_dir)
                                     : demo_data ? demo_data->path()
                                                 : default_data_dir();
    if (data_dir.empty()) {
        err << "barktown: no data folder: set XDG_DATA_HOME or HOME, or pass --data-dir\n";
        return 3;
    }
    if (!prepare_data_dir(data_dir, why)) {
        err << "barktown: " << why << "\n";
        return 3;
    }
    // The game's log lines go to a file in the data folder, and to the terminal only when asked.
    struct LogFile {
        ~LogFile() {
            Log::close_file();
            Log::set_echo(true);
        }
    } log_file;
    if (!Log::open_file(data_dir / kLogFileName, why)) err << "barktown: " << why << "; the log goes nowhere\n";
    Log::set_echo(opt.verbose);
    auto store = SettingsStore::open(data_dir / kSettingsFileName, why);
    if (!store) {
        err << "barktown: cannot open the settings store: " << why << "\n";
        return 3;
    }

    if (opt.monkey) {
        // The monkey opens the store at each launch of the game it plays.
        store.reset();
        const uint64_t seed =
            opt.seed ? *opt.seed : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
        Monkey monkey(MonkeyOptions{*opt.monkey, seed, data_dir, opt.device_memory_mb, opt.verbose},
                      std::get<GameContent>(content), out);
        return monkey.run();
    }

    if (opt.seed) Random::seed(*opt.seed);
    else Random::seed_from_clock();

    if (windowed) {
        // Sound through the device, unless a script drives the game: it runs ahead of real
        // time, so the mix follows the game's clock into memory, as headless, for its
        // expectations and --audio-out.
        std::unique_ptr<NullAudioBackend> audio;
        if (!opt.script) {
            audio = frontend::MixerAudioBackend::open(why);
            if (audio) audio->set_recording(false);
            else log("Audio: ", why, "; the game plays silent");
        }
        if (!audio) audio = std::make_unique<NullAudioBackend>();
        if (!write_sound(*audio, opt, err)) return 3;
        int code;
        {
            Engine engine;
            engine.set_store(std::move(store));
            const GameSetup setup{data_dir, opt.device_memory_mb, false,
                                  DesktopPageOpener::for_device(std::make_shared<DesktopPageOpener>(
                                      "xdg-open", data_dir / kLogFileName))};
            install_game(engine, setup, std::get<GameContent>(content), std::move(audio));
            code = run_windowed(engine, opt, script, start, out, err);
        }
        SDL_Quit();
        return code;
    }

    Engine engine;
    engine.set_store(std::move(store));
    GameSetup setup{data_dir, opt.device_memory_mb, true, {}};
    auto audio = std::make_unique<NullAudioBackend>();
    if (!write_sound(*audio, opt, err)) return 3;
    install_game(engine, setup, std::get<GameContent>(content), std::move(audio));

    // The demo tells what happens in the player's words; --verbose adds the script's trace.
    if (demo) engine.add_service<DemoNarrator>(engine, out);
    scenario::ScenarioRunner runner(engine, out);
    runner.set_trace(demo && opt.verbose);
    if (demo) out << "Barktown demo (" << script_path.string() << ")\n";
    scenario::RunResult result = runner.run(*script);
    return result.exit_code();
}

}  // namespace bt
