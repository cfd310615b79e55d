/*
 * Runs the game inside a web page. start() builds the parts in order of need (content, locked data
 * directory, settings store, engine, window, callbacks, first scene) and gives up with a message
 * when a vital one fails. After that, each frame() reads the page's size, runs one game frame,
 * passes the store's write count to the storage and publishes. The member page_ gathers what the
 * page is shown: the sync callback, follow_page() and publish() each fill part of it, so values
 * persist from one frame to the next until they are overwritten.
 */
#include "web/web_app.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "app/animal_player_controls.h"
#include "app/game_setup.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/device/device.h"
#include "engine/store/data_dir.h"
#include "engine/store/data_dir_lock.h"
#include "engine/store/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_service.h"
#include "frontend/ads/ad_overlay.h"
#include "frontend/audio/mixer_audio_backend.h"
#include "frontend/window/portrait_guard.h"
#include "frontend/window/touch_sizes.h"
#include "frontend/windowed_game.h"
#include "sdk/animal/animal_controller.h"
#include "scenes/content/content_loader.h"
#include "web/web_lifecycle.h"

namespace bt::web {

namespace {
// What the page shows of the store: enough to see that progress survives a reload.
constexpr std::array<const char*, 4> kShownKeys = {"totalCoins_Earned", "unlockLevel_mode2", "Selected_level_mode2",
                                                   "ConsentAccepted"};
constexpr int kUnknownMemoryMb = 4096;
constexpr double kMaxStep = 0.25;  // a tab that was hidden comes back without one huge step
}  // namespace

WebApp::WebApp() = default;
// The watcher set in start() captures this app, so it is replaced before the members it uses are
// destroyed.
WebApp::~WebApp() { WebLifecycle::watch(nullptr); }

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
    DataDirLock::Refusal refusal{};
    lock_ = DataDirLock::take(data_dir, why, refusal);
    // The lock comes before any work in the directory, and it is kept in a member so that it
    // outlasts this call.
    if (!lock_ || !prepare_data_dir(data_dir, why)) {
        error = why;
        return false;
    }
    auto store = SettingsStore::open(data_dir / kSettingsFileName, why);
    if (!store) {
        error = "cannot open the settings store: " + why;
        return false;
    }
    Random::seed_from_clock();

    // Sound is optional: a failed open is logged and start() goes on, unlike the failures that
    // return false.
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
    // The minimum holds for each axis by itself: a page of 300 by 700 opens a window of 320 by
    // 700.
    window.size = glm::max(WebPage::inner_size(), glm::ivec2(320, 240));
    if (!game_->open(window, why)) {
        error = why;
        return false;
    }
    // An empty failure string means the browser's storage works again. The handler goes through
    // engine_, which owns the store by now.
    storage_.on_health([this](const std::string& failure) {
        StoreHealth& health = engine_->store().health();
        const double now = engine_->time().real_time();
        if (failure.empty()) health.working(StoreHealth::Source::browser, now);
        else health.failed(StoreHealth::Source::browser, failure, now);
    });
    if (!storage_error.empty()) storage_.load_failed(storage_error);
    portrait_ = std::make_unique<frontend::PortraitGuard>(*engine_);
    // The shown values are read from the store only when a sync reports in, not every frame. A key
    // the store lacks is skipped, which leaves any earlier entry in place.
    storage_.on_synced([this] {
        for (const char* key : kShownKeys)
            if (engine_->store().lookup(key)) page_.store[key] = engine_->store().get_int(key);
        page_.store_syncs = storage_.syncs_done();
    });
    // The page, not the canvas's focus, says when the player has gone: the device hears it at
    // once, and the page's state shows it even though no frame runs while the tab is hidden.
    game_->presence().set_follows_window(false);
    // This can run between frames, and publish() uses the engine, the game and the portrait
    // state's page_, so the watcher is set only after those exist.
    WebLifecycle::watch([this](bool present) {
        if (Device* device = engine_->service<Device>()) device->set_focused(present);
        publish();
    });
    engine_->load_scene_now(0);
    WebPage::hide_loading_note();
    last_ = Clock::now();
    return true;
}

bool WebApp::frame() {
    const Clock::time_point now = Clock::now();
    // The first frame has no earlier frame to measure from and counts as 1/60 s. Later ones use
    // the real gap, cut to kMaxStep below: 2 s away steps the game by 0.25 s.
    const double real = first_frame_ ? 1.0 / 60 : std::chrono::duration<double>(now - last_).count();
    last_ = now;
    first_frame_ = false;
    // Runs before the game frame, so a turn of the device pauses or resumes the world in this very
    // frame.
    follow_page();
    // Held sideways the world waits: the frame draws, nothing steps.
    const bool going = game_->frame(portrait_->portrait() ? std::nullopt : std::optional(std::min(real, kMaxStep)));
    // Called after the game frame so that the count includes writes made during it.
    storage_.after_frame(engine_->store().writes());
    publish();
    return going;
}

void WebApp::follow_page() {
    const glm::ivec2 page = WebPage::inner_size();
    const bool was_portrait = portrait_->portrait();
    portrait_->update(page);
    // The page is told only when the orientation changes, not on every frame.
    if (portrait_->portrait() != was_portrait) WebPage::show_turn_screen(portrait_->portrait());
    page_.portrait = portrait_->portrait();
    page_.safe_insets = WebPage::safe_insets();
    // A page with a zero side would divide by zero below, so the UI then keeps its last insets and
    // unit size.
    if (auto* ui = engine_->service<UiService>(); ui && page.x > 0 && page.y > 0) {
        const glm::vec2 px = ui->screen_size() / glm::vec2(page);  // screen pixels per CSS pixel
        const glm::vec4& css = page_.safe_insets;
        // Horizontal insets scale by x and vertical ones by y: on a screen 1200 pixels wide over a
        // page of 400, an inset of 20 becomes 60.
        ui->set_safe_insets({css.x * px.x, css.y * px.y, css.z * px.x, css.w * px.y});
        ui->set_min_unit_pixels(frontend::kMinUnitCssPixels * px.y);
    }
}

void WebApp::publish() {
    const Scene* scene = engine_->active_scene();
    page_.scene = scene ? scene->name() : "";
    // The comparison with "menu" below relies on the lower case. The lambda takes unsigned char
    // because tolower is undefined for negative values.
    std::transform(page_.scene.begin(), page_.scene.end(), page_.scene.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    page_.frames = game_->stats().frames;
    page_.advert = game_->ads().covers_game();
    const GameObject* notice = engine_->find_path("/Save Notice Canvas/Save_Notice/Label");
    // A hidden label counts as no notice, so its old text is not published.
    const Text* notice_text = notice && notice->active_in_hierarchy() ? notice->get_component<Text>() : nullptr;
    page_.save_notice = notice_text ? notice_text->text : "";
    if (const Device* device = engine_->service<Device>()) page_.away = !device->focused();
    page_.game_time = engine_->time().time();
    page_.render_scale = game_->stats().render_scale;
    page_.render_size = game_->stats().render_size;
    page_.canvas_size = game_->window().drawable_size();
    page_.quality_drop = game_->stats().quality_drop;
    // Once set, ready stays true when the game leaves the menu.
    if (page_.scene == "menu" && page_.frames > 0) page_.ready = true;
    page_.buttons.clear();
    if (const auto* ui = engine_->service<UiService>()) {
        // The inverse of the scale in follow_page(): screen pixels back to CSS pixels, for every
        // position published below.
        const glm::vec2 css = glm::vec2(WebPage::inner_size()) / ui->screen_size();
        for (const auto& [button, middle] : ui->reachable_buttons())
            page_.buttons.emplace_back(button->game_object().hierarchy_path(), middle * css);
        const std::optional<UiRect> stick = game_->input().joystick().area_rect(*engine_);
        // Packed as centre x, centre y and radius, the radius being half the area's width.
        page_.stick = stick ? std::optional<glm::vec3>(glm::vec3(stick->center() * css, stick->size.x * 0.5f * css.x))
                            : std::nullopt;
        const std::optional<UiRect> close = game_->ads().close_rect();
        page_.advert_close = close ? std::optional<glm::vec2>(close->center() * css) : std::nullopt;
    }
    // Without a player the position is cleared, so the page never keeps the place of a dog that is
    // gone.
    const AnimalController* dog = controls_ ? controls_->player() : nullptr;
    page_.dog = dog ? std::optional<glm::vec3>(dog->game_object().transform().position()) : std::nullopt;
    WebPage::publish(page_);
}

}  // namespace bt::web
