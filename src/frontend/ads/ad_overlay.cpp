/*
 * Keeps a snapshot of the SDK's screen and uses it to decide who gets an input event and what is
 * drawn over the game. begin_frame() sets the viewport and moves the video on before events
 * arrive; handle() turns mouse and touch into presses that target_at() resolves against AdLayout;
 * draw() refreshes the snapshot and paints it. A press acts only when it is let go on the target
 * it began on, so `pressed_` has to last from one event to another.
 */
#include "frontend/ads/ad_overlay.h"

#include <algorithm>

#include <SDL2/SDL.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "frontend/ads/ad_canvas.h"
#include "frontend/ads/ad_layout.h"
#include "frontend/ads/ad_painter.h"
#include "frontend/ads/ad_renderer.h"
#include "frontend/ui/ui_batcher.h"
#include "sdk/ads/ads_service.h"

namespace bt::frontend {
namespace {
constexpr int64_t kMousePointer = -1;
}

AdOverlay::AdOverlay(Engine& engine) : engine_(engine), canvas_(std::make_unique<AdCanvas>()) {}

// Defined here because the header only forward-declares AdCanvas and AdRenderer, and unique_ptr
// needs the complete types to delete them.
AdOverlay::~AdOverlay() = default;

bool AdOverlay::init(std::string& error) {
    auto renderer = std::make_unique<AdRenderer>();
    if (!renderer->init(error)) return false;
    renderer_ = std::move(renderer);
    canvas_->load_fonts(UiBatcher::kFontDir);
    return true;
}

ads::SimulatedAdSdk* AdOverlay::sdk() const {
    auto* service = engine_.service<ads::AdsService>();
    return service ? &service->simulator() : nullptr;
}

double AdOverlay::now() const { return engine_.time().real_time(); }

void AdOverlay::refresh() {
    if (ads::SimulatedAdSdk* s = sdk()) screen_ = s->screen();
    else screen_ = {};
}

bool AdOverlay::covers_game() const { return screen_.full_screen.has_value(); }

bool AdOverlay::begin_frame(glm::ivec2 viewport) {
    viewport_ = viewport;
    // The video moves on before the snapshot is taken, so `screen_` shows its state for this
    // frame.
    if (ads::SimulatedAdSdk* s = sdk()) s->play_video(now());
    refresh();
    const bool came_up = covers_game() && !covered_;
    covered_ = covers_game();
    // Presses begun before the advert came up are forgotten, so letting go of them cannot act on
    // it; pointer_up() still swallows the release.
    if (came_up) pressed_.clear();
    return came_up;
}

float AdOverlay::top_band() const {
    float band = 0;
    for (const ads::ShownBanner& b : screen_.banners) {
        const UiRect r = AdLayout::banner(b, viewport_, safe_);
        if (r.min.y <= 0.5f) band = std::max(band, r.max().y);
    }
    return band;
}

AdOverlay::Press AdOverlay::target_at(glm::vec2 p) const {
    if (screen_.full_screen) {
        const FullScreenLayout l = AdLayout::full_screen(*screen_.full_screen, viewport_, safe_);
        if (l.close.contains(p)) return {Target::Close, 0};
        if (l.proceed.contains(p)) return {Target::Proceed, 0};
        return {};
    }
    // The last banner made is drawn on top.
    for (auto it = screen_.banners.rbegin(); it != screen_.banners.rend(); ++it)
        if (AdLayout::banner(*it, viewport_, safe_).contains(p)) return {Target::Banner, it->id};
    return {};
}

std::optional<UiRect> AdOverlay::close_rect() const {
    if (!screen_.full_screen) return std::nullopt;
    return AdLayout::full_screen(*screen_.full_screen, viewport_, safe_).close;
}

bool AdOverlay::pointer_down(int64_t pointer, glm::vec2 p) {
    const Press at = target_at(p);
    // While a full-screen advert is up, a press on none of its buttons is recorded too, and kept
    // from the game.
    if (at.target == Target::None && !covers_game()) return false;
    pressed_[pointer] = at;
    return true;
}

bool AdOverlay::pointer_up(int64_t pointer, glm::vec2 p) {
    auto it = pressed_.find(pointer);
    // A release whose press was not taken here goes to the game, unless an advert now covers it.
    if (it == pressed_.end()) return covers_game();
    const Press down = it->second;
    pressed_.erase(it);
    const Press up = target_at(p);
    // The id matters as well as the kind: down on banner 3 and up on banner 4 taps neither.
    if (down.target != up.target || down.banner != up.banner) return true;  // let go elsewhere: nothing
    ads::SimulatedAdSdk* s = sdk();
    if (!s) return true;
    if (up.target == Target::Close || up.target == Target::Proceed) close();
    else if (up.target == Target::Banner) s->tap_banner(up.banner);
    return true;
}

void AdOverlay::close() {
    // Refreshing at once lets later events of the same frame see the new state.
    if (ads::SimulatedAdSdk* s = sdk(); s && s->close_shown()) refresh();
}

bool AdOverlay::handle(const SDL_Event& e) {
    if (!sdk()) return false;
    const bool covering = covers_game();
    auto mouse_point = [&](int x, int y) {
        const glm::vec2 p(static_cast<float>(x), static_cast<float>(y));
        return to_pixels_ ? to_pixels_(p) : p;
    };
    // SDL gives finger positions as fractions of the window, so 0.5 across a 1280-pixel viewport
    // is 640.
    auto finger_point = [&](float x, float y) { return glm::vec2(x * static_cast<float>(viewport_.x), y * static_cast<float>(viewport_.y)); };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report touches as mouse events under this id; the finger events already
            // handle them, so acting here would count a tap twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return covering;
            return pointer_down(kMousePointer, mouse_point(e.button.x, e.button.y));
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return covering;
            return pointer_up(kMousePointer, mouse_point(e.button.x, e.button.y));
        case SDL_FINGERDOWN: return pointer_down(e.tfinger.fingerId, finger_point(e.tfinger.x, e.tfinger.y));
        case SDL_FINGERUP: return pointer_up(e.tfinger.fingerId, finger_point(e.tfinger.x, e.tfinger.y));
        case SDL_MOUSEMOTION:
        case SDL_FINGERMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_TEXTINPUT:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONUP: return covering;
        case SDL_CONTROLLERBUTTONDOWN:
            if (covering && e.cbutton.button == SDL_CONTROLLER_BUTTON_B) close();
            return covering;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!covering || e.key.keysym.scancode == SDL_SCANCODE_F11) return false;  // full screen stays the window's
            // Key repeats are ignored, so holding Escape after one advert closes does not close
            // the next.
            if (e.type == SDL_KEYDOWN && !e.key.repeat &&
                (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
                close();
            return true;
        default: return false;
    }
}

void AdOverlay::draw(glm::ivec2 viewport) {
    viewport_ = viewport;
    // Events since begin_frame() may have changed the screen. This comes before the renderer
    // check, so input stays up to date without a renderer.
    refresh();
    if (!renderer_) return;
    canvas_->clear();
    AdPainter::paint(screen_, now(), viewport, *canvas_, safe_);
    renderer_->draw(*canvas_, viewport);
}

int AdOverlay::draw_calls() const { return renderer_ ? renderer_->draw_calls() : 0; }

}  // namespace bt::frontend
