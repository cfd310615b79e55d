#include "engine/ui/ui_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/modal_panel.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"

namespace bt {

namespace {

constexpr float kFadedOut = 0.05f;     // a canvas group alpha below this hides its buttons from the focus
constexpr float kCoversScreen = 0.9f;  // of each side of the screen: a panel's dimmed backdrop
constexpr float kSideways = 2.0f;      // how much a sideways step weighs against one straight on
constexpr float kMainButton = 0.9f;    // of the largest button's area: as large, for the first focus

UiRect screen_rect_of(const Button& b) {
    const RectTransform* rt = b.game_object().get_component<RectTransform>();
    return rt ? rt->screen_rect() : UiRect{};
}

Button* clickable_button(const GameObject& o) {
    for (Button* b : o.get_components<Button>())
        if (b->enabled()) return b->clickable() ? b : nullptr;
    return nullptr;
}

bool covers_screen(const GameObject& o, glm::vec2 screen) {
    bool raycast = false;
    for (const Image* i : o.get_components<Image>()) raycast = raycast || (i->enabled() && i->raycast_target);
    const RectTransform* rt = o.get_component<RectTransform>();
    if (!raycast || !rt) return false;
    const UiRect r = rt->screen_rect();
    glm::vec2 lo = glm::max(r.min, glm::vec2(0.0f)), hi = glm::min(r.max(), screen);
    return hi.x - lo.x >= screen.x * kCoversScreen && hi.y - lo.y >= screen.y * kCoversScreen;
}

// Rows from the top (buttons whose middles are within half the first one's height of it),
// each row from the left.
void reading_order(std::vector<Button*>& buttons) {
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](Button* a, Button* b) { return screen_rect_of(*a).center().y < screen_rect_of(*b).center().y; });
    for (auto row = buttons.begin(); row != buttons.end();) {
        const UiRect first = screen_rect_of(**row);
        auto end = std::find_if(row, buttons.end(), [&](Button* b) {
            return screen_rect_of(*b).center().y - first.center().y > first.size.y * 0.5f;
        });
        std::stable_sort(row, end,
                         [](Button* a, Button* b) { return screen_rect_of(*a).center().x < screen_rect_of(*b).center().x; });
        row = end;
    }
}

}  // namespace

std::vector<Button*> UiFocus::buttons() const {
    const std::vector<GameObject*> order = ui_.objects_in_draw_order();
    const glm::vec2 screen = ui_.screen_size();
    std::vector<Button*> out;
    for (GameObject* o : order) {
        Button* b = clickable_button(*o);
        if (!b || CanvasGroup::effective_alpha(*o) < kFadedOut) continue;
        const UiRect r = screen_rect_of(*b);
        const glm::vec2 mid = r.center();
        if (r.size.x <= 0 || r.size.y <= 0 || mid.x < 0 || mid.y < 0 || mid.x >= screen.x || mid.y >= screen.y) continue;
        if (ui_.pick(order, mid).button == b) out.push_back(b);
    }
    reading_order(out);
    return out;
}

Button* UiFocus::choose(const std::vector<Button*>& buttons) const {
    if (buttons.empty()) return nullptr;
    if (Button* kept = focused_.get(); kept && std::find(buttons.begin(), buttons.end(), kept) != buttons.end())
        return kept;
    const auto area = [](const Button* b) { return screen_rect_of(*b).size.x * screen_rect_of(*b).size.y; };
    float largest = 0;
    for (const Button* b : buttons) largest = std::max(largest, area(b));
    // Across, the middle of the main buttons themselves (a panel beside an advert stands to the
    // side of the screen's middle); up and down, the screen's.
    float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
    for (const Button* b : buttons) {
        if (area(b) < largest * kMainButton) continue;
        left = std::min(left, screen_rect_of(*b).min.x);
        right = std::max(right, screen_rect_of(*b).max().x);
    }
    const glm::vec2 middle{(left + right) * 0.5f, ui_.screen_size().y * 0.5f};
    Button* best = buttons.front();
    float nearest = std::numeric_limits<float>::max();
    for (Button* b : buttons) {
        if (area(b) < largest * kMainButton) continue;
        const float d = glm::length(screen_rect_of(*b).center() - middle);
        if (d < nearest - 0.5f) {
            nearest = d;
            best = b;
        }
    }
    return best;
}

Button* UiFocus::focused() const { return choose(buttons()); }

Button* UiFocus::neighbour(const std::vector<Button*>& buttons, const Button& from, FocusMove way) {
    const auto at = std::find(buttons.begin(), buttons.end(), &from);
    if (at == buttons.end() || buttons.size() < 2) return nullptr;
    if (way == FocusMove::Next || way == FocusMove::Previous) {
        const std::size_t n = buttons.size(), i = static_cast<std::size_t>(at - buttons.begin());
        return buttons[way == FocusMove::Next ? (i + 1) % n : (i + n - 1) % n];
    }
    glm::vec2 d{0.0f};  // screen y runs down
    switch (way) {
        case FocusMove::Up: d = {0, -1}; break;
        case FocusMove::Down: d = {0, 1}; break;
        case FocusMove::Left: d = {-1, 0}; break;
        default: d = {1, 0}; break;
    }
    const UiRect start = screen_rect_of(from);
    const int side = d.x != 0 ? 1 : 0;  // the axis across the move
    // Buttons straight that way (their rects share some of the start's extent across the
    // move) come first, the nearest of them; else the nearest by the weighted distance.
    Button* best = nullptr;
    bool best_in_line = false;
    float best_score = std::numeric_limits<float>::max();
    for (Button* b : buttons) {
        if (b == &from) continue;
        const UiRect r = screen_rect_of(*b);
        const glm::vec2 v = r.center() - start.center();
        const float along = glm::dot(v, d);
        if (along < 1.0f) continue;  // not that way
        const bool in_line = std::min(r.max()[side], start.max()[side]) > std::max(r.min[side], start.min[side]);
        // In line, the sideways offset only parts two as near (the middle one of a row above).
        const float score = along + (in_line ? 1e-3f : kSideways) * std::abs(v[side]);
        if ((in_line && !best_in_line) || (in_line == best_in_line && score < best_score)) {
            best_in_line = in_line;
            best_score = score;
            best = b;
        }
    }
    return best;
}

bool UiFocus::move(FocusMove way) {
    const std::vector<Button*> list = buttons();
    Button* current = choose(list);
    if (!current) return false;
    if (!shown()) {
        shown_ = true;
        focused_ = Ref<Button>(current);
        return true;
    }
    Button* next = neighbour(list, *current, way);
    focused_ = Ref<Button>(next ? next : current);
    return next != nullptr;
}

bool UiFocus::press() {
    Button* current = choose(buttons());
    if (!current) return false;
    focused_ = Ref<Button>(current);
    if (!shown()) {
        shown_ = true;
        return false;
    }
    return current->click();
}

bool UiFocus::panel_up() const {
    const glm::vec2 screen = ui_.screen_size();
    const UiService::Pick hit = ui_.pick(ui_.objects_in_draw_order(), screen * 0.5f);
    if (!hit.taker) return false;
    if (ModalPanel::is_modal(*hit.taker)) return true;
    for (const GameObject* o = hit.taker; o; o = o->parent())
        if (covers_screen(*o, screen)) return true;
    return false;
}

}  // namespace bt
