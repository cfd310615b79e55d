/*
 * Drives a whole run: launches the game, performs one random act at a time and checks the
 * invariants after it, until the count is reached or a check fails. launch() and shut_down() build
 * and tear down the engine and its player as a pair, while the counters and the recent actions
 * stay in the Monkey across launches. The statics are captured in the constructor, before any
 * launch, and put back before each relaunch.
 */
#include "app/monkey.h"

#include <cstdio>

#include "app/game_setup.h"
#include "app/monkey_invariants.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/type_registry.h"
#include "engine/store/data_dir.h"
#include "engine/store/settings_store.h"
#include "sdk/ads/ads_service.h"

namespace bt {
namespace {

// The current action is one of the 12 kept, so a report shows at most 11 before it.
constexpr std::size_t kRecentShown = 12;
// The monkey's choices and the game's random source come from one seed but never share a stream.
constexpr uint64_t kPlayerStream = 0x6d6f6e6b6579ull;

// Takes a static only if it has an address to write back to and holds plain data; a reference
// falls to the default and is left alone.
bool restorable(const FieldInfo& f) {
    if (!f.type || !f.type->is_scalar() || !f.static_address) return false;
    switch (f.type->kind) {
        case FieldKind::Bool:
        case FieldKind::Int:
        case FieldKind::Float:
        case FieldKind::String:
        case FieldKind::Vec3:
        case FieldKind::Enum: return true;
        default: return false;
    }
}

const char* scene_word(std::size_t index) {
    switch (index) {
        case 0: return "menu";
        case 1: return "quest";
        case 2: return "destruction";
        default: return "scene";
    }
}

}  // namespace

Monkey::Monkey(MonkeyOptions options, const GameContent& content, std::ostream& out)
    : options_(std::move(options)), content_(content), out_(out), random_(options_.seed ^ kPlayerStream) {
    // The flags a fresh process starts with, so that a relaunch starts from them too.
    for (const auto& [name, type] : TypeRegistry::all())
        for (const FieldInfo& f : type->statics())
            if (restorable(f)) statics_at_start_.push_back({&f, f.type->get(f.static_address)});
}

Monkey::~Monkey() { shut_down(); }

void Monkey::restore_statics() {
    for (const SavedStatic& s : statics_at_start_) {
        std::string why;
        if (!s.field->type->set(s.field->static_address, s.value, why))
            log("Monkey: cannot restore ", s.field->name, ": ", why);
    }
}

bool Monkey::launch(std::string& why) {
    auto store = SettingsStore::open(options_.data_dir / kSettingsFileName, why);
    if (!store) return false;
    // Only a relaunch follows a played game. Restoring comes before the new engine is made, so
    // nothing the new game sets is overwritten.
    if (launches_ > 0) restore_statics();
    ++launches_;
    engine_ = std::make_unique<Engine>();
    // The store must be in place before install_game, which reads the saved sound settings from
    // it.
    engine_->set_store(std::move(store));
    install_game(*engine_, GameSetup{options_.data_dir, options_.device_memory_mb, true, {}}, content_);
    player_ = std::make_unique<MonkeyPlayer>(*engine_, random_);
    engine_->load_scene_now(0);
    // This first frame goes straight to the engine, so the player's tally does not count it.
    engine_->step(1.0 / 60);
    return true;
}

// Adds up the counts that would die with the player and the engine, then drops both. A second
// call, such as the destructor's after a finished run, finds null pointers and adds nothing.
void Monkey::shut_down() {
    if (player_) {
        const MonkeyPlayer::Tally& t = player_->tally();
        done_.presses += t.presses;
        done_.frames += t.frames;
        done_.adverts_closed += t.adverts_closed;
        done_.adverts_watched += t.adverts_watched;
    }
    if (engine_)
        if (auto* ads = engine_->service<ads::AdsService>())
            for (ads::AdFormat format : {ads::AdFormat::Interstitial, ads::AdFormat::RewardedInterstitial})
                unrequested_adverts_ += ads->simulator().shows(format);
    // The player goes first, since it was built on the engine.
    player_.reset();
    engine_.reset();
}

int Monkey::report_broken(int64_t action, const std::string& what, const std::string& broken) const {
    out_ << "Monkey: invariant broken after action " << action << " of " << options_.actions << " (seed "
         << options_.seed << "): " << what << "\n"
         << "  broken: " << broken << "\n";
    // The last entry is the failing action itself, already printed above, so the loop stops one
    // short of it.
    if (recent_.size() > 1) {
        out_ << "  the actions before it:\n";
        for (std::size_t i = 0; i + 1 < recent_.size(); ++i) out_ << "    " << recent_[i] << "\n";
    }
    out_ << "  replay: barktown --headless --monkey " << options_.actions << " --seed " << options_.seed << "\n"
         << std::flush;
    return 1;
}

int Monkey::run() {
    out_ << "Monkey: seed " << options_.seed << ", " << options_.actions << " actions\n" << std::flush;
    // Seeded before the launch, so that building the first scene already draws from this seed. A
    // relaunch does not seed again.
    Random::seed(options_.seed);
    std::string why;
    if (!launch(why)) {
        out_ << "Monkey: cannot open the settings store: " << why << "\n";
        return 3;
    }
    int last_scene = -1;
    auto note = [&](int64_t n, std::string what) -> std::string {
        what = "#" + std::to_string(n) + " " + what;
        if (options_.trace) out_ << what << "\n" << std::flush;
        recent_.push_back(what);
        if (recent_.size() > kRecentShown) recent_.pop_front();
        return what;
    };
    // Gives 0 or the exit code for run() to return.
    auto verify = [&](int64_t n, const std::string& what) {
        Log::clear_capture();  // the monkey reads no log; a long run must not hold every line
        const Scene* scene = engine_->active_scene();
        const int now = scene ? scene->build_index() : -1;
        // Counts an entry only when the build index differs from the one at the last check, so a
        // reload of the same scene within a launch adds nothing.
        if (now != last_scene && now >= 0) {
            // Grows on demand: a first visit to index 2 makes three counters, the unvisited ones
            // at 0.
            if (scene_entries_.size() <= static_cast<std::size_t>(now)) scene_entries_.resize(static_cast<std::size_t>(now) + 1);
            ++scene_entries_[static_cast<std::size_t>(now)];
        }
        last_scene = now;
        std::string broken = MonkeyInvariants::check(*engine_);
        return broken.empty() ? 0 : report_broken(n, what, broken);
    };
    if (int code = verify(0, note(0, "launch"))) return code;

    for (int64_t n = 1; n <= options_.actions; ++n) {
        MonkeyPlayer::Act a = player_->act();
        std::string what = note(n, a.what);
        // Checked before any relaunch, while the engine the action ran on still exists.
        if (int code = verify(n, what)) return code;
        if (a.relaunch) {
            shut_down();
            last_scene = -1;
            if (!launch(why)) {
                out_ << "Monkey: cannot reopen the settings store after action " << n << ": " << why << "\n";
                return 3;
            }
            if (int code = verify(n, what + ", then the launch")) return code;
        }
    }

    // The last launch's counts are still in the player and the advert service; shutting down first
    // brings them into the totals printed below.
    shut_down();
    out_ << "Monkey: " << options_.actions << " actions, seed " << options_.seed << ": every invariant held; scenes entered:";
    for (std::size_t i = 0; i < scene_entries_.size(); ++i)
        out_ << (i ? ", " : " ") << scene_word(i) << " " << scene_entries_[i];
    out_ << "; " << done_.presses << " presses, " << done_.frames << " frames, " << launches_ << " launches, "
         << done_.adverts_watched << " adverts watched, " << done_.adverts_closed << " closed\n";
    // The monkey's frames are 1/60 s each, the advert SDK's clock included.
    char minutes[32];
    // 5400 frames, for example, print as 1.5 minutes.
    std::snprintf(minutes, sizeof minutes, "%.1f", static_cast<double>(done_.frames) / (60.0 * 60.0));
    out_ << "Monkey: unrequested full-screen adverts: " << unrequested_adverts_ << " in " << minutes
         << " minutes of play\n"
         << std::flush;
    return 0;
}

}  // namespace bt
