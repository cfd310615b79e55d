#include "web/web_app.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "app/animal_player_controls.h"
#include "app/game_setup.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/store/data_dir.h"
#include "engine/store/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_service.h"
#include "frontend/ads/ad_overlay.h"
#include "frontend/audio/mixer_audio_backend.h"
#include "frontend/windowed_game.h"
#include "scenes/content/content_loader.h"

namespace bt::web {

namespace {
// What the page shows of the store: enough to see that progress survives a reload.
constexpr std::array<const char*, 4> kShownKeys = {"totalCoins_Earned", "unlockLevel_mode2", "Selected_level_mode2",
                                                   "ConsentAccepted"};
constexpr int kUnknownMemoryMb = 4096;
constexpr double kMaxStep = 0.25;  // a tab that was hidden comes back without one huge step
}  // namespace

WebApp::WebApp() = default;
WebApp::~WebApp() = default;

bool WebApp::start(const std::string& storage_error, std::string& error) {
    if (!storage_error.empty()) log("WebStorage: ", storage_error, "; progress is kept only until the page closes");
    auto loaded = load_content(shipped_content_dir());
    if (auto* msg = std::get_if<std::string>(&loaded)) {
        error = "content refused: " + *msg;
        return false;
    }
    // The scenes' builders keep a reference to the content: it lives as long as the app.
    content_ = std::make_unique<GameContent>(std::move(std::get<GameContent>(loaded)));
    const std::filesystem::path data_dir = WebStorage::kMount;
    std::string why;
    if (!prepare_data_dir(data_dir, why)) {
        error = why;
        return false;
    }
    auto store = SettingsStore::open(data_dir / kSettingsFileName, why);
    if (!store) {
        error = "cannot open the settings store: " + why;
        return false;
    }
    Random::seed_from_clock();

    auto audio = frontend::MixerAudioBackend::open(why);
    if (!audio) log("Audio: ", why, "; the game plays silent");
    engine_ = std::make_unique<Engine>();
    engine_->set_store(std::move(store));
    // Without the browser's word, a mid-range phone's memory.
    const int memory_mb = WebPage::device_memory_mb().value_or(kUnknownMemoryMb);
    install_game(*engine_, GameSetup{data_dir, memory_mb, false, &WebPage::open_tab}, *content_, std::move(audio));

    controls_ = std::make_unique<AnimalPlayerControls>(*engine_);
    game_ = std::make_unique<frontend::WindowedGame>(*engine_, controls_.get());
    game_->set_start_time(started_);
    game_->set_paced(false);  // the browser paces the frames
    frontend::WindowOptions window;
    window.size = glm::max(WebPage::inner_size(), glm::ivec2(320, 240));
    if (!game_->open(window, why)) {
        error = why;
        return false;
    }
    storage_.on_synced([this] {
        for (const char* key : kShownKeys)
            if (engine_->store().lookup(key)) page_.store[key] = engine_->store().get_int(key);
        page_.store_syncs = storage_.syncs_done();
    });
    engine_->load_scene_now(0);
    WebPage::hide_loading_note();
    last_ = Clock::now();
    return true;
}

bool WebApp::frame() {
    const Clock::time_point now = Clock::now();
    const double real = first_frame_ ? 1.0 / 60 : std::chrono::duration<double>(now - last_).count();
    last_ = now;
    first_frame_ = false;
    const bool going = game_->frame(std::min(real, kMaxStep));
    storage_.after_frame(engine_->store().writes());
    publish();
    return going;
}

void WebApp::publish() {
    const Scene* scene = engine_->active_scene();
    page_.scene = scene ? scene->name() : "";
    std::transform(page_.scene.begin(), page_.scene.end(), page_.scene.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    page_.frames = game_->stats().frames;
    page_.advert = game_->ads().covers_game();
    page_.render_scale = game_->stats().render_scale;
    page_.render_size = game_->stats().render_size;
    page_.canvas_size = game_->window().drawable_size();
    page_.quality_drop = game_->stats().quality_drop;
    if (page_.scene == "menu" && page_.frames > 0) page_.ready = true;
    page_.buttons.clear();
    if (const auto* ui = engine_->service<UiService>()) {
        const glm::vec2 css = glm::vec2(WebPage::inner_size()) / ui->screen_size();
        for (const auto& [button, middle] : ui->reachable_buttons())
            page_.buttons.emplace_back(button->game_object().hierarchy_path(), middle * css);
    }
    WebPage::publish(page_);
}

}  // namespace bt::web
