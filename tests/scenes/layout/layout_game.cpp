#include "layout_game.h"

#include <algorithm>
#include <sstream>

#include "app/game_setup.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_service.h"
#include "frontend/ads/ad_layout.h"
#include "frontend/ads/ad_overlay.h"
#include "game/ads/KivAdsManager.h"
#include "game/core/GameConstants.h"
#include "game/shipped_sounds.h"
#include "game/menu/Menus_Script_Handler.h"
#include "game/menu/MyStoreHandler.h"
#include "scenes/destruction_scene.h"
#include "scenes/game_test_engine.h"
#include "scenes/menu/adverts.h"
#include "scenes/prefabs/sound_manager_prefab.h"
#include "scenes/quest_scene.h"
#include "sdk/ads/ads_service.h"

namespace bt::test {

namespace {
constexpr double kFrame = 1.0 / 60;
}

// The comparisons are strict, so rects that only share an edge do not overlap: one ending at x =
// 10 and one starting at x = 10 fail 10 < 10.
bool overlaps(const UiRect& a, const UiRect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

std::string describe(const UiRect& r) {
    std::ostringstream out;
    out << "(" << r.min.x << ", " << r.min.y << ") " << r.size.x << "x" << r.size.y;
    return out.str();
}

LayoutGame::LayoutGame() {
    // Filled before anything else because the advert service is built from it and the scene lambda
    // below keeps a pointer to it. The member is declared before engine_, so it also outlives the
    // engine.
    content_ = load_shipped_content();
    Log::set_echo(false);
    Log::clear_capture();
    engine_ = std::make_unique<Engine>();
    install_game_services(*engine_, GameSetup{});
    engine_->add_service<ads::AdsService>(content_.ads.sdk);
    const GameContent* content = &content_;
    engine_->register_scene(0, "Menu stand-in", [content](Scene& scene) {
        build_sound_manager(scene, shipped_sounds());
        scene.create_object("MyStoreHandler").add_component<MyStoreHandler>();
        build::menu::build_adverts(scene, *content);
    });
    engine_->register_scene(kEmptyScene, "Empty", [](Scene&) {});
    register_destruction_scene(*engine_, content_);
    register_quest_scene(*engine_, content_);
    // Full-screen adverts would hide the game; the banners are what the layout makes room for.
    ads::SimulatedAdSdk& sdk = engine_->service<ads::AdsService>()->simulator();
    for (const auto& unit : content_.ads.interstitial) sdk.set_unit_fill(unit, false);
    for (const auto& unit : content_.ads.rewarded_interstitial) sdk.set_unit_fill(unit, false);
    sdk.set_unit_fill(content_.ads.app_open, false);
}

// The empty scene is loaded while the engine and its services still exist, so scene objects are
// torn down with those services in place. The two flags are static and outlive the engine; left
// set, they would carry this game's mode into the next test of the process.
LayoutGame::~LayoutGame() {
    engine_->load_scene_now(kEmptyScene);
    engine_.reset();
    GameConstants::Mode2 = false;
    Menus_Script_Handler::ismode3 = false;
}

void LayoutGame::run(double seconds) {
    // Time is rounded up to whole frames: 0.09 s takes six steps, and zero or less takes none.
    for (double t = 0; t < seconds; t += kFrame) engine_->step(kFrame);
}

void LayoutGame::start_menu() {
    engine_->load_scene_now(0);
    run(0.1);
    // The same engine goes through the menu once per state, so the ads are initialised only if an
    // earlier pass has not done it.
    if (!KivAdsManager::IsInitialized()) KivAdsManager::InitializeAds(true, nullptr);
    run(1.0);
}

void LayoutGame::start_destruction(int level) {
    start_menu();
    // Level and mode are written after the menu's frames and before the load, so they are in place
    // when the scene is built. Both flags are set each time, since an earlier start may have left
    // either one on.
    engine_->store().set_int("Selected_level_mode2", level);
    GameConstants::Mode2 = true;
    Menus_Script_Handler::ismode3 = false;
    engine_->load_scene_now(kDestructionSceneIndex);
    run(0.1);
}

void LayoutGame::start_quest(int quest_completed, bool mode3) {
    start_menu();
    engine_->store().set_int("QuestCompleted", quest_completed);
    GameConstants::Mode2 = false;
    Menus_Script_Handler::ismode3 = mode3;
    engine_->load_scene_now(kQuestSceneIndex);
    run(0.1);
}

void LayoutGame::set_window(glm::ivec2 pixels) {
    window_ = pixels;
    UiService* ui = engine_->service<UiService>();
    ui->set_screen_size(glm::vec2(pixels));
    // This overlay lives only for the call, to work out the top band for the new size. No game
    // frame is run, so one open state can be measured at many sizes.
    frontend::AdOverlay overlay(*engine_);
    overlay.begin_frame(pixels);
    ui->set_top_inset(overlay.top_band());
}

std::string LayoutGame::path_of(const GameObject& o) {
    std::string path = o.name();
    for (const GameObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

std::vector<NamedRect> LayoutGame::reachable_buttons() const { return reachable_buttons_of(*engine_); }

std::vector<NamedRect> reachable_buttons_of(Engine& engine) {
    const UiService& ui = *engine.service<UiService>();
    std::vector<NamedRect> out;
    for (Component* c : engine.find_components(Button::static_type(), false)) {
        auto* button = static_cast<Button*>(c);
        const RectTransform* rt = button->game_object().get_component<RectTransform>();
        if (!rt || !button->clickable()) continue;
        const UiRect r = rt->screen_rect();
        // Probes a 13 by 13 grid, half a pixel in from the edges: a side of 101 pixels is tried
        // from 0.5 to 100.5. A side under one pixel collapses to a single position. The first
        // point where the hit test returns this very button is enough.
        constexpr int kSteps = 12;
        bool reached = false;
        for (int i = 0; i <= kSteps && !reached; ++i)
            for (int j = 0; j <= kSteps && !reached; ++j) {
                const glm::vec2 f(static_cast<float>(i) / kSteps, static_cast<float>(j) / kSteps);
                const glm::vec2 p = r.min + glm::vec2(0.5f) + f * glm::max(r.size - glm::vec2(1.0f), glm::vec2(0.0f));
                reached = ui.hit_test(p) == button;
            }
        // The whole rect is reported even if only part can be reached, so overlap checks still see
        // the covered part.
        if (reached) out.push_back({LayoutGame::path_of(button->game_object()), r});
    }
    return out;
}

std::vector<NamedRect> LayoutGame::shown_banners() const {
    std::vector<NamedRect> out;
    const ads::AdScreen screen = engine_->service<ads::AdsService>()->simulator().screen();
    // Placement uses the size last given to set_window, or 1280x720 before any call.
    for (const ads::ShownBanner& b : screen.banners)
        out.push_back({"advert " + b.unit + " (" + ads::to_string(b.size) + ")", frontend::AdLayout::banner(b, window_)});
    return out;
}

namespace {
// The panel counts as inside itself, and a null object is inside nothing.
bool inside(const GameObject* o, const GameObject& panel) {
    for (; o; o = o->parent())
        if (o == &panel) return true;
    return false;
}

// A bare container is not visible: it takes an enabled image or a non-empty enabled text, with
// some alpha left.
bool visible(const GameObject& o) {
    if (CanvasGroup::effective_alpha(o) <= 0.0f) return false;
    for (const Image* i : o.get_components<Image>())
        if (i->enabled() && i->color.a > 0.0f) return true;
    for (const Text* t : o.get_components<Text>())
        if (t->enabled() && !t->text.empty() && t->color.a > 0.0f) return true;
    return false;
}
}  // namespace

std::vector<NamedRect> LayoutGame::shown_besides(const GameObject& panel) const {
    std::vector<NamedRect> out;
    for (GameObject* o : engine_->service<UiService>()->objects_in_draw_order())
        if (!inside(o, panel) && visible(*o))
            if (const RectTransform* rt = o->get_component<RectTransform>()) out.push_back({path_of(*o), rt->screen_rect()});
    return out;
}

std::vector<NamedRect> LayoutGame::hud_pieces(const std::vector<std::string>& canvases, const GameObject* except) const {
    const UiService& ui = *engine_->service<UiService>();
    const glm::vec2 screen = ui.screen_size();
    std::vector<NamedRect> out;
    for (GameObject* o : ui.objects_in_draw_order()) {
        const std::string path = path_of(*o);
        const std::string root = path.substr(0, path.find('/'));
        // A path without a slash equals its root, so the canvases themselves are skipped.
        if (root == path || std::find(canvases.begin(), canvases.end(), root) == canvases.end() || !visible(*o) ||
            (except && inside(o, *except)))
            continue;
        const RectTransform* rt = o->get_component<RectTransform>();
        const UiRect r = rt->screen_rect();
        // At 1280x720 the limit is 460800 square pixels: a 1280x300 strip is kept, a 1280x400 one
        // is not.
        if (r.size.x * r.size.y < 0.5f * screen.x * screen.y) out.push_back({path, r});
    }
    return out;
}

std::vector<NamedRect> LayoutGame::drawn_over(const GameObject& panel, const UiRect& area) const {
    const std::vector<GameObject*> order = engine_->service<UiService>()->objects_in_draw_order();
    std::vector<NamedRect> out;
    auto it = std::find(order.begin(), order.end(), &panel);
    // A panel absent from the draw order gives an empty result, the same as nothing drawn over it,
    // so callers should first check that it is open.
    if (it == order.end()) return out;
    for (++it; it != order.end(); ++it) {
        GameObject& o = **it;
        if (inside(&o, panel) || !visible(o)) continue;
        const RectTransform* rt = o.get_component<RectTransform>();
        if (rt && overlaps(rt->screen_rect(), area)) out.push_back({path_of(o), rt->screen_rect()});
    }
    return out;
}

}  // namespace bt::test
