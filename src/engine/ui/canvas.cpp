/*
 * Works out how many pixels one reference unit covers on the current screen. size() divides the
 * screen by scale_factor(), which calls screen_size() itself; no result is cached, so a new screen
 * size or setting takes effect at the next call. Each fallback logs once through its own mutable
 * flag, so repeated layout does not flood the log.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/ui_reflect.h"
#include "engine/ui/ui_service.h"

namespace bt {

BT_REFLECT(Canvas) {
    reflect_vec2(t, "reference_resolution", &Canvas::reference_resolution);
    t.field("match_width_or_height", &Canvas::match_width_or_height)
        .field("sort_order", &Canvas::sort_order)
        .computed<float>("scale_factor", [](const Canvas& c) { return c.scale_factor(); })
        .computed<glm::vec3>("screen_size", [](const Canvas& c) { return glm::vec3(c.screen_size(), 0.0f); });
}

glm::vec2 Canvas::screen_size() const {
    Engine* engine = Engine::current();
    if (UiService* ui = engine ? engine->service<UiService>() : nullptr) return ui->layout_size();
    if (!warned_service_) {
        warned_service_ = true;
        log("UI: canvas ", game_object().name(), " found no UI service; laying out for 1280x720");
    }
    return UiService::default_screen_size;
}

float Canvas::scale_factor() const {
    glm::vec2 ref = reference_resolution;
    // Negated so that NaN, which fails any comparison, takes the fallback too.
    if (!(ref.x > 0 && ref.y > 0 && std::isfinite(ref.x) && std::isfinite(ref.y))) {
        if (!warned_reference_) {
            warned_reference_ = true;
            log("UI: canvas ", game_object().name(), " has reference resolution ", UiService::size_text(ref),
                "; using 1280x720");
        }
        ref = UiService::default_screen_size;
    }
    const glm::vec2 screen = screen_size();
    const float match = std::isfinite(match_width_or_height) ? std::clamp(match_width_or_height, 0.0f, 1.0f) : 0.5f;
    const float log_w = std::log2(screen.x / ref.x);
    const float log_h = std::log2(screen.y / ref.y);
    // Mixing logarithms gives a weighted geometric mean: 1920x1440 against 1280x720 has ratios 1.5
    // and 2, so match 0.5 gives about 1.73.
    const float factor = std::exp2(log_w + (log_h - log_w) * match);
    Engine* engine = Engine::current();
    const UiService* ui = engine ? engine->service<UiService>() : nullptr;
    // The floor comes last, so it overrides the match and leaves fewer reference units in size().
    return ui ? std::max(factor, ui->min_unit_pixels()) : factor;
}

glm::vec2 Canvas::size() const { return screen_size() / scale_factor(); }

}  // namespace bt
