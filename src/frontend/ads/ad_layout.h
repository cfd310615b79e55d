// AdLayout: where the adverts the SDK stand-in has on screen sit in the window, in screen
// pixels (origin top-left, y down). Sizes are the SDK's density-independent units; the window
// counts as a phone held sideways, 480 units tall, so a unit is viewport height / 480 pixels.
// `safe` is the part of the window the phone does not draw over (notch, rounded corners, home
// indicator): banners, cards and buttons stay inside it; a full-screen advert's backdrop still
// covers the whole window. An empty `safe` is the whole window.
#pragma once

#include <glm/vec2.hpp>

#include "engine/ui/ui_rect.h"
#include "sdk/ads/ad_screen.h"

namespace bt::frontend {

struct FullScreenLayout {
    UiRect screen;     // the whole window, covered
    UiRect card;       // the advert itself
    UiRect media;      // the card's picture (and, for videos, the video)
    UiRect progress;   // videos: the played part along the media's foot
    UiRect headline, body, cta;
    UiRect badge;      // "Ad"
    UiRect timer;      // videos: the countdown, top left
    UiRect close;      // the close button's hit area (its circle is inscribed)
    UiRect proceed;    // app-open adverts: the bar back to the game (empty otherwise)
    UiRect footer;     // the unit's line under the card
};

class AdLayout {
public:
    static constexpr float kScreenUnits = 480;  // the window's height in the SDK's units

    static float unit(glm::ivec2 viewport);     // pixels per unit
    static UiRect banner(const ads::ShownBanner& banner, glm::ivec2 viewport, const UiRect& safe = {});
    static FullScreenLayout full_screen(const ads::ShownFullScreen& ad, glm::ivec2 viewport, const UiRect& safe = {});
    // `safe` within the viewport, or the whole viewport when it is empty or outside.
    static UiRect safe_area(glm::ivec2 viewport, const UiRect& safe);
};

}  // namespace bt::frontend
