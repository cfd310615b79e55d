/*
 * Works out which part of the screen the UI may use and which button a screen point reaches.
 * Setters clamp or refuse bad numbers as they arrive, and layout_area() combines what they stored
 * with the present screen size. For clicks, objects_in_draw_order() flattens the active canvases
 * into one list, parents before children, and pick() reads it backwards so that what is drawn last
 * is met first. hit_test(), click_at() and reachable_buttons() all go through pick(). The list
 * holds plain pointers and is a snapshot, so it is built anew for a query and not stored.
 */
#include "engine/ui/ui_service.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/modal_panel.h"
#include "engine/ui/rect_transform.h"

namespace bt {

namespace {

// Infinity would pass the > 0 tests, so finiteness is checked on its own.
bool valid_size(glm::vec2 s) { return std::isfinite(s.x) && std::isfinite(s.y) && s.x > 0 && s.y > 0; }

Button* live_button(const GameObject& o) {
    for (Button* b : o.get_components<Button>())
        if (b->enabled()) return b;
    return nullptr;
}

bool has_raycast_image(const GameObject& o) {
    for (const Image* i : o.get_components<Image>())
        if (i->enabled() && i->raycast_target) return true;
    return false;
}

// The button whose graphic this object is: the nearest enabled one on it or above it, up to
// its canvas.
Button* owning_button(const GameObject& o) {
    // The button is looked for before the canvas test, so a button on the canvas's own object
    // still counts; buttons above that canvas do not.
    for (const GameObject* p = &o; p; p = p->parent()) {
        if (Button* b = live_button(*p)) return b;
        if (p->get_component<Canvas>()) break;
    }
    return nullptr;
}

}  // namespace

void UiService::set_screen_size(glm::vec2 size) {
    if (!valid_size(size)) {
        log("UI: screen size ", size_text(size), " refused; keeps ", size_text(screen_size_));
        return;
    }
    screen_size_ = size;
}

void UiService::set_top_inset(float pixels) {
    // std::clamp would let NaN through, so finiteness comes first; infinity therefore gives 0, not
    // the upper limit. On a 720 high screen, 500 is stored as 360.
    top_inset_ = std::isfinite(pixels) ? std::clamp(pixels, 0.0f, screen_size_.y * 0.5f) : 0.0f;
}

void UiService::set_safe_insets(Insets insets) {
    // Each side is limited against the screen size held at this moment, so the screen size should
    // be set before the insets.
    const auto side = [](float v, float limit) { return std::isfinite(v) ? std::clamp(v, 0.0f, limit * 0.5f) : 0.0f; };
    safe_insets_ = {side(insets.left, screen_size_.x), side(insets.top, screen_size_.y), side(insets.right, screen_size_.x),
                    side(insets.bottom, screen_size_.y)};
}

// In screen space, with the corner at the top left. On 1280x720 with left and right insets of 40
// and a top band of 50, it gives corner (40, 50) and size 1200x670.
UiRect UiService::layout_area() const {
    // Insets are clamped against the screen they were set for; a smaller screen since then
    // still leaves half of each side.
    const float left = std::min(safe_insets_.left, screen_size_.x * 0.5f);
    const float right = std::min(safe_insets_.right, screen_size_.x * 0.5f);
    // The band and the top safe inset overlap, so the larger counts and they are not added: 50 and
    // 30 give 50.
    const float top = std::min(std::max(top_inset_, safe_insets_.top), screen_size_.y * 0.5f);
    const float bottom = std::min(safe_insets_.bottom, screen_size_.y * 0.5f);
    // Opposite insets may each take half a side and leave nothing between them; the floor of 1
    // keeps the size above zero.
    const glm::vec2 size = glm::max(screen_size_ - glm::vec2(left + right, top + bottom), glm::vec2(1.0f));
    return {{left, top}, size};
}

void UiService::set_min_unit_pixels(float pixels) {
    min_unit_pixels_ = std::isfinite(pixels) ? std::max(pixels, 0.0f) : 0.0f;
}

UiRect UiService::current_layout_area() {
    Engine* engine = Engine::current();
    const UiService* ui = engine ? engine->service<UiService>() : nullptr;
    return ui ? ui->layout_area() : UiRect{glm::vec2(0.0f), default_screen_size};
}

glm::vec2 UiService::current_screen_size() {
    Engine* engine = Engine::current();
    const UiService* ui = engine ? engine->service<UiService>() : nullptr;
    return ui ? ui->screen_size() : default_screen_size;
}

std::string UiService::size_text(glm::vec2 size) {
    std::ostringstream out;
    out << size.x << "x" << size.y;
    return out.str();
}

void UiService::set_sprite_size(std::string name, glm::vec2 size) {
    if (!valid_size(size)) {
        log("UI: sprite \"", name, "\" size ", size_text(size), " refused");
        return;
    }
    sprite_sizes_[std::move(name)] = size;
}

std::optional<glm::vec2> UiService::sprite_size(std::string_view name) const {
    // The map's std::less<> lets a string_view be looked up without building a string.
    auto it = sprite_sizes_.find(name);
    if (it == sprite_sizes_.end()) return std::nullopt;
    return it->second;
}

std::vector<Canvas*> UiService::canvases_in_draw_order() const {
    std::vector<Canvas*> out;
    for (Component* c : Engine::get().find_components(Canvas::static_type(), false)) {
        auto* canvas = static_cast<Canvas*>(c);
        if (canvas->is_active_and_enabled()) out.push_back(canvas);
    }
    // The sort must be stable: canvases with equal sort_order keep the order in which they were
    // found.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sort_order < b->sort_order; });
    return out;
}

std::vector<GameObject*> UiService::objects_in_draw_order() const {
    std::vector<GameObject*> out;
    for (Canvas* canvas : canvases_in_draw_order()) {
        GameObject& root = canvas->game_object();
        std::function<void(GameObject&)> visit = [&](GameObject& o) {
            // Returning here drops the whole subtree, so children of an inactive object are left
            // out whatever their own flag says.
            if (!o.active_self()) return;
            // The root is exempt because it carries a Canvas itself; without that test each walk
            // would end at once with nothing.
            if (&o != &root && o.get_component<Canvas>()) return;  // drawn as its own canvas
            out.push_back(&o);
            for (std::size_t i = 0; i < o.child_count(); ++i) visit(*o.child(i));
        };
        visit(root);
    }
    return out;
}

UiService::Pick UiService::pick(const std::vector<GameObject*>& order, glm::vec2 screen_point) const {
    // Whether the object takes the click at the point, and which button that reaches (if any).
    const auto takes = [&](const GameObject& o, Button*& hit) {
        const RectTransform* rt = o.get_component<RectTransform>();
        // An object outside the point does not rule out its children: they are separate entries in
        // the list and are tested against their own rects.
        if (!rt || !CanvasGroup::effective_blocks_raycasts(o) || !rt->screen_rect().contains(screen_point)) return false;
        Button* own = live_button(o);
        // A clickable button takes the click over its whole rect, with or without an image.
        if (own && own->clickable()) {
            hit = own;
            return true;
        }
        if (!has_raycast_image(o)) return false;  // nothing here takes the click
        // An enabled button on the object itself is the owner even when it is not clickable, so
        // the click is swallowed there and does not pass to a button further up.
        Button* owner = own ? own : owning_button(o);
        hit = owner && owner->clickable() ? owner : nullptr;
        return true;
    };
    // Backwards, children come before their parent and later siblings before earlier ones.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Button* hit = nullptr;
        if (takes(**it, hit)) return {*it, hit};
        // A modal panel comes after its own subtree in this walk: nothing drawn under it is reached.
        if (ModalPanel::is_modal(**it)) return {*it, nullptr};
    }
    return {};
}

Button* UiService::hit_test(glm::vec2 screen_point) const { return pick(objects_in_draw_order(), screen_point).button; }

std::vector<UiService::ReachableButton> UiService::reachable_buttons() const {
    std::vector<ReachableButton> out;
    const std::vector<GameObject*> order = objects_in_draw_order();  // one walk for every button's test
    for (Component* c : Engine::get().find_components(Button::static_type(), false)) {
        auto* button = static_cast<Button*>(c);
        if (!button->clickable()) continue;
        const auto* rect = button->game_object().get_component<RectTransform>();
        if (!rect) continue;
        const glm::vec2 middle = rect->screen_rect().center();
        // A button whose middle is covered is left out even if its edges could still be clicked.
        if (pick(order, middle).button == button) out.push_back({button, middle});
    }
    return out;
}

Button* UiService::click_at(glm::vec2 screen_point) {
    Button* b = hit_test(screen_point);
    // The button is returned whatever click() answers, so a non-null result means hit, not that an
    // action ran.
    if (b) b->click();
    return b;
}

}  // namespace bt
