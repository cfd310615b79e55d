/*
 * Turns a snapshot of the adverts into canvas shapes and text, keeping nothing between frames.
 * AdLayout supplies the outer boxes and creative_for() the words and colour; sizes inside a banner
 * are mostly fractions of its own rectangle, some of them capped in SDK units. The canvas keeps
 * draw order, so a later shape covers an earlier one and the calls cannot be reordered freely. The
 * video's motion and countdown are worked out from `now` and the advert's own times.
 */
#include "frontend/ads/ad_painter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frontend/ads/ad_creative.h"
#include "frontend/ads/ad_layout.h"

namespace bt::frontend {
namespace {

constexpr glm::vec4 kPaper{0.98f, 0.98f, 0.97f, 1.0f};
constexpr glm::vec4 kInk{0.12f, 0.13f, 0.15f, 1.0f};
constexpr glm::vec4 kGrey{0.42f, 0.44f, 0.47f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kBadge{0.98f, 0.76f, 0.16f, 1.0f};
constexpr glm::vec4 kBackdrop{0.06f, 0.07f, 0.09f, 1.0f};

glm::vec4 opaque(glm::vec3 c) { return {c, 1.0f}; }
glm::vec4 darker(glm::vec3 c, float by) { return {c * (1.0f - by), 1.0f}; }

void badge(const UiRect& r, AdCanvas& canvas) {
    canvas.round_rect(r, r.size.y * 0.25f, kBadge);
    canvas.text("Ad", r, r.size.y * 0.62f, true, kInk, TextAlignment::MiddleCenter);
}

void button(const UiRect& r, const AdCreative& c, AdCanvas& canvas) {
    canvas.round_rect(r, r.size.y * 0.5f, opaque(c.colour));
    canvas.text(c.cta, r, r.size.y * 0.42f, true, kWhite, TextAlignment::MiddleCenter);
}

}  // namespace

void AdPainter::paint(const ads::AdScreen& screen, double now, glm::ivec2 viewport, AdCanvas& canvas,
                      const UiRect& safe) {
    for (const ads::ShownBanner& b : screen.banners) banner(b, viewport, safe, canvas);
    // Last, so that its backdrop hides the banners.
    if (screen.full_screen) full_screen(*screen.full_screen, now, viewport, safe, canvas);
}

void AdPainter::banner(const ads::ShownBanner& b, glm::ivec2 viewport, const UiRect& safe, AdCanvas& canvas) {
    const UiRect r = AdLayout::banner(b, viewport, safe);
    // Under 4 pixels a side there is no room for the padding and text below.
    if (r.size.x < 4 || r.size.y < 4) return;
    const AdCreative& c = creative_for(b.unit);
    const float u = AdLayout::unit(viewport);
    canvas.rect(r, kPaper);
    // A faint line along the foot, held to at least one pixel so that it does not thin out where a
    // unit is smaller than that.
    canvas.rect({{r.min.x, r.max().y - std::max(1.0f, u)}, {r.size.x, std::max(1.0f, u)}}, {0, 0, 0, 0.18f});
    const float pad = std::min(6 * u, r.size.y * 0.12f);
    // The shape picks the design: 320 by 50 is a strip (50 is under 160), 300 by 250 a box (250 is
    // over 150).
    if (r.size.y < r.size.x * 0.5f) {
        // A strip: the brand's square, the headline and a line, the button at the right.
        const float h = r.size.y - 2 * pad;
        const UiRect icon{r.min + pad, {h, h}};
        canvas.round_rect(icon, h * 0.2f, opaque(c.colour));
        // This takes one byte of UTF-8, so it gives a whole letter only for a brand that starts
        // with an ASCII one.
        canvas.text(c.brand.substr(0, 1), icon, h * 0.6f, true, kWhite, TextAlignment::MiddleCenter);
        // The button takes a quarter of the width up to 110 units: 80 on a banner 320 units wide.
        // The text lines end a pad short of its left edge.
        const UiRect cta{{r.max().x - pad - std::min(110 * u, r.size.x * 0.25f), r.min.y + r.size.y * 0.22f},
                         {std::min(110 * u, r.size.x * 0.25f), r.size.y * 0.56f}};
        button(cta, c, canvas);
        const float text_x = icon.max().x + pad * 1.5f;
        const UiRect line1{{text_x, r.min.y + pad}, {cta.min.x - text_x - pad, h * 0.55f}};
        const UiRect line2{{text_x, line1.max().y}, {line1.size.x, h * 0.45f}};
        canvas.text(c.headline + " \xC2\xB7 " + c.brand, line1, h * 0.36f, true, kInk);
        canvas.text(c.body, line2, h * 0.26f, false, kGrey);
        // Drawn after the icon, whose top-left corner it can overlap.
        badge({r.min + glm::vec2(2 * u), {18 * u, 12 * u}}, canvas);
        return;
    }
    // A box: the picture with the brand, the headline and a line, the button.
    const UiRect media{r.min, {r.size.x, r.size.y * 0.52f}};
    canvas.rect(media, opaque(c.colour));
    canvas.circle({media.min.x + media.size.x * 0.82f, media.min.y + media.size.y * 0.3f}, media.size.y * 0.22f,
                  darker(c.colour, 0.18f));
    canvas.text(c.brand, {media.min + pad, media.size - 2 * pad}, media.size.y * 0.17f, true, kWhite,
                TextAlignment::MiddleCenter);
    const UiRect headline{{r.min.x + pad * 2, media.max().y + pad}, {r.size.x - pad * 4, r.size.y * 0.12f}};
    canvas.text(c.headline, headline, r.size.y * 0.075f, true, kInk);
    canvas.text(c.body, {{headline.min.x, headline.max().y}, {headline.size.x, r.size.y * 0.14f}}, r.size.y * 0.052f,
                false, kGrey, TextAlignment::UpperLeft);
    // On a 300 by 250 box at one pixel per unit the body ends at 201 and the button starts at
    // 205.5, so a small change to these fractions can make them meet.
    const glm::vec2 cta_size{r.size.x * 0.42f, r.size.y * 0.13f};
    button({r.max() - cta_size - glm::vec2(pad * 2), cta_size}, c, canvas);
    badge({r.min + glm::vec2(4 * u), {24 * u, 16 * u}}, canvas);
}

void AdPainter::full_screen(const ads::ShownFullScreen& ad, double now, glm::ivec2 viewport, const UiRect& safe,
                            AdCanvas& canvas) {
    const FullScreenLayout l = AdLayout::full_screen(ad, viewport, safe);
    const AdCreative& c = creative_for(ad.unit);
    const float u = AdLayout::unit(viewport);
    canvas.rect(l.screen, kBackdrop);

    canvas.round_rect(l.card, 12 * u, kPaper);
    canvas.round_rect(l.media, 12 * u, opaque(c.colour));
    // Squares off the picture's lower corners where it meets the paper; only the upper ones follow
    // the card's rounding.
    canvas.rect({{l.media.min.x, l.media.max().y - 12 * u}, {l.media.size.x, 12 * u}}, opaque(c.colour));
    if (ad.has_video()) {
        // The video: a ball bouncing across the picture while it plays.
        const double t = std::max(0.0, now - ad.shown_at);
        // Zero once the video has ended, which brings the ball to rest halfway across the picture
        // and 78% of the way down.
        const float playing = ad.video_ended ? 0.0f : 1.0f;
        const float x = l.media.min.x + l.media.size.x * (0.5f + 0.38f * static_cast<float>(std::sin(t * 1.3)) * playing);
        const float hop = static_cast<float>(std::abs(std::sin(t * 3.2))) * playing;
        // At the top of a hop the ball is 36% of the way down instead of 78%, and its shadow has
        // shrunk to 60% of its size.
        const float y = l.media.min.y + l.media.size.y * (0.78f - 0.42f * hop);
        canvas.circle({x, l.media.min.y + l.media.size.y * 0.86f}, l.media.size.y * 0.06f * (1.0f - 0.4f * hop),
                      darker(c.colour, 0.3f));
        canvas.circle({x, y}, l.media.size.y * 0.08f, {1, 1, 1, 0.92f});
        // An ended video shows a full bar whatever the clock says. Otherwise 7.5 s into a 30 s
        // video fills a quarter of it.
        const float played =
            ad.video_ended ? 1.0f : static_cast<float>(std::clamp(t / ad.video_seconds, 0.0, 1.0));
        canvas.rect(l.progress, {0, 0, 0, 0.35f});
        canvas.rect({l.progress.min, {l.progress.size.x * played, l.progress.size.y}}, kBadge);
    } else {
        canvas.circle({l.media.min.x + l.media.size.x * 0.8f, l.media.min.y + l.media.size.y * 0.32f},
                      l.media.size.y * 0.22f, darker(c.colour, 0.16f));
        canvas.circle({l.media.min.x + l.media.size.x * 0.16f, l.media.min.y + l.media.size.y * 0.8f},
                      l.media.size.y * 0.12f, darker(c.colour, 0.1f));
    }
    canvas.text(c.brand, {l.media.min + 16 * u, l.media.size - 32 * u}, std::min(l.media.size.y * 0.16f, 44 * u), true,
                kWhite, TextAlignment::MiddleCenter);
    canvas.text(c.headline, l.headline, 22 * u, true, kInk);
    canvas.text(c.body, l.body, 15 * u, false, kGrey, TextAlignment::UpperLeft);
    button(l.cta, c, canvas);
    badge(l.badge, canvas);
    canvas.text("Stand-in advert \xC2\xB7 " + ad.unit, l.footer, 11 * u, false, {0.7f, 0.72f, 0.75f, 1.0f},
                TextAlignment::MiddleCenter);

    if (ad.has_video()) {
        const double left = ad.remaining(now);
        // Seconds are rounded up, so 4.2 reads 5; the millisecond taken off first makes 5.0005
        // read 5 and not 6.
        const std::string label =
            ad.video_ended ? "Reward earned"
                            : "Reward in " + std::to_string(static_cast<int>(std::ceil(left - 1e-3))) + " s";
        canvas.round_rect(l.timer, l.timer.size.y * 0.5f, {0, 0, 0, 0.55f});
        canvas.text(label, l.timer, l.timer.size.y * 0.5f, true, ad.video_ended ? kBadge : kWhite,
                    TextAlignment::MiddleCenter);
    }
    // The height tells whether there is a bar at all, since AdLayout fills this box for app-open
    // adverts alone.
    if (l.proceed.size.y > 0) {
        canvas.rect(l.proceed, {0.13f, 0.14f, 0.17f, 1.0f});
        canvas.text("Continue to Barktown  \xE2\x80\xBA", l.proceed, l.proceed.size.y * 0.32f, true, kWhite,
                    TextAlignment::MiddleCenter);
    }
    // The close button: a dark disc with a cross.
    const glm::vec2 centre = l.close.center();
    // The disc spans 72% of the box, so presses a little outside it still close the advert.
    const float radius = l.close.size.x * 0.36f;
    canvas.circle(centre, radius, {0.22f, 0.23f, 0.26f, 0.95f});
    const float arm = radius * 0.42f;
    // Adding a scalar to a vec2 moves both axes alike, which gives one diagonal; the other needs
    // its signs spelled out.
    canvas.line(centre - arm, centre + arm, 2.5f * u, kWhite);
    canvas.line(centre + glm::vec2(-arm, arm), centre + glm::vec2(arm, -arm), 2.5f * u, kWhite);
}

}  // namespace bt::frontend
