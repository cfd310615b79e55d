// AdLayout: where the adverts the SDK stand-in has on screen sit in the window, in screen
// pixels (origin top-left, y down). Sizes are the SDK's density-independent units; the window
// counts as a phone held sideways, 480 units tall, so a unit is viewport height / 480 pixels.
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
    static UiRect banner(const ads::ShownBanner& banner, glm::ivec2 viewport);
    static FullScreenLayout full_screen(const ads::ShownFullScreen& ad, glm::ivec2 viewport);
};

}  // namespace bt::frontend
