// AdPainter: draws what the SDK stand-in has on screen into an AdCanvas: each filled banner
// where AdLayout puts it, then the full-screen advert over everything: its card, the close
// button, and for videos the playing picture, the played part and the countdown to the
// reward; for app-open adverts the bar back to the game.
#pragma once

#include <glm/vec2.hpp>

#include "frontend/ads/ad_canvas.h"
#include "engine/ui/ui_rect.h"
#include "sdk/ads/ad_screen.h"

namespace bt::frontend {

class AdPainter {
public:
    // `now` is the SDK's clock (engine seconds), for the video and its countdown; `safe` the
    // part of the window clear of the notch and the home indicator (AdLayout).
    static void paint(const ads::AdScreen& screen, double now, glm::ivec2 viewport, AdCanvas& canvas,
                      const UiRect& safe = {});

private:
    static void banner(const ads::ShownBanner& banner, glm::ivec2 viewport, const UiRect& safe, AdCanvas& canvas);
    static void full_screen(const ads::ShownFullScreen& ad, double now, glm::ivec2 viewport, const UiRect& safe,
                            AdCanvas& canvas);
};

}  // namespace bt::frontend
