/*
 * Turns a viewport, a safe area and an advert's format into pixel rectangles, keeping no state.
 * Both layouts take their scale from unit() and their bounds from safe_area(), then place the
 * boxes within those bounds. The painter and the overlay's hit test call the same functions, so
 * they must pass the same viewport and safe area for a press to land on what is drawn.
 */
#include "frontend/ads/ad_layout.h"

#include <algorithm>

#include <glm/common.hpp>

namespace bt::frontend {

// The floor keeps the scale above zero, which banner() needs because it divides by it: a 960-pixel
// window gives 2, a 120-pixel one gives 0.5 and not 0.25.
float AdLayout::unit(glm::ivec2 viewport) { return std::max(0.5f, static_cast<float>(viewport.y) / kScreenUnits); }

UiRect AdLayout::safe_area(glm::ivec2 viewport, const UiRect& safe) {
    const UiRect whole{{0, 0}, glm::vec2(viewport)};
    const glm::vec2 lo = glm::max(safe.min, whole.min), hi = glm::min(safe.max(), whole.max());
    // An overlap thinner than one pixel counts as none, so callers get an area at least a pixel
    // each way unless the window itself is smaller.
    if (safe.size.x <= 0 || safe.size.y <= 0 || hi.x - lo.x < 1 || hi.y - lo.y < 1) return whole;
    return {lo, hi - lo};
}

UiRect AdLayout::banner(const ads::ShownBanner& banner, glm::ivec2 viewport, const UiRect& safe) {
    const float u = unit(viewport);
    const UiRect area = safe_area(viewport, safe);
    const glm::vec2 screen = area.size;
    glm::vec2 size;
    if (banner.size.full_width) {
        size = {screen.x, static_cast<float>(ads::AdSize::smart_height(screen.y / u)) * u};
    } else {
        size = glm::vec2(static_cast<float>(banner.size.width), static_cast<float>(banner.size.height)) * u;
    }
    // A banner larger than the area is cut to it, so `free` cannot go negative and push the banner
    // past an edge.
    size = glm::min(size, screen);
    const glm::vec2 free = screen - size;
    glm::vec2 at;
    switch (banner.position) {
        case ads::AdPosition::Top: at = {free.x * 0.5f, 0}; break;
        case ads::AdPosition::Bottom: at = {free.x * 0.5f, free.y}; break;
        case ads::AdPosition::TopLeft: at = {0, 0}; break;
        case ads::AdPosition::TopRight: at = {free.x, 0}; break;
        case ads::AdPosition::BottomLeft: at = {0, free.y}; break;
        case ads::AdPosition::BottomRight: at = free; break;
        case ads::AdPosition::Center: at = free * 0.5f; break;
    }
    return {glm::floor(area.min + at), glm::floor(size)};
}

FullScreenLayout AdLayout::full_screen(const ads::ShownFullScreen& ad, glm::ivec2 viewport, const UiRect& safe) {
    const float u = unit(viewport);
    const UiRect area = safe_area(viewport, safe);
    const glm::vec2 o = area.min, screen = area.size;
    FullScreenLayout l;
    l.screen = {{0, 0}, glm::vec2(viewport)};
    const bool app_open = ad.format == ads::AdFormat::AppOpen;
    // An app-open card ends 84 units above the foot: the footer takes 20 of them (a gap of 4 and a
    // height of 16), leaving 64, the height of the `proceed` bar.
    const float top = 56 * u, bottom = (app_open ? 84 : 56) * u;
    const float width = std::min(screen.x * 0.72f, 720 * u);
    l.card = {o + glm::vec2((screen.x - width) * 0.5f, top), {width, std::max(0.0f, screen.y - top - bottom)}};
    l.media = {l.card.min, {l.card.size.x, l.card.size.y * 0.58f}};
    l.progress = {{l.media.min.x, l.media.max().y - 6 * u}, {l.media.size.x, 6 * u}};
    const float pad = 16 * u;
    const float text_top = l.media.max().y + pad;
    const glm::vec2 cta_size{132 * u, 40 * u};
    l.cta = {l.card.max() - cta_size - glm::vec2(pad), cta_size};
    l.headline = {{l.card.min.x + pad, text_top}, {l.card.size.x - 2 * pad, 30 * u}};
    l.body = {{l.headline.min.x, l.headline.max().y + 4 * u},
              {l.card.size.x - 3 * pad - cta_size.x, std::max(0.0f, l.card.max().y - pad - l.headline.max().y - 4 * u)}};
    // The body beside the button is the card's width less 180 units (three pads of 16 and the
    // button's 132), so this holds for cards narrower than 300 units.
    if (l.body.size.x < l.card.size.x * 0.4f) {
        // A narrow card (a phone held upright): the line gets the card's width over the button.
        const float top_of_body = l.headline.max().y + 4 * u;
        l.body = {{l.headline.min.x, top_of_body}, {l.headline.size.x, std::max(0.0f, l.cta.min.y - pad * 0.5f - top_of_body)}};
    }
    l.badge = {l.card.min + glm::vec2(10 * u), {30 * u, 20 * u}};
    l.timer = {o + glm::vec2(16 * u, 14 * u), {170 * u, 30 * u}};
    l.close = {o + glm::vec2(screen.x - 58 * u, 6 * u), {48 * u, 48 * u}};
    if (app_open) l.proceed = {o + glm::vec2(0, screen.y - 64 * u), {screen.x, 64 * u}};
    l.footer = {{l.card.min.x, l.card.max().y + 4 * u}, {l.card.size.x, 16 * u}};  // clear of the bar under it
    return l;
}

}  // namespace bt::frontend
