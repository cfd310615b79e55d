/*
 * Registers the light's fields for reflection and decides whether it gives any light, a test the
 * draw list uses to leave lights out.
 */
#include "engine/render/light.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace bt {

BT_REFLECT(Light) {
    t.field("light_type", &Light::light_type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("shadows", &Light::shadows);
}

bool Light::lights_anything() const {
    bool point = light_type == LightType::Point;
    // The range counts only for point lights, so a directional light with a bad range still
    // shines.
    bool bad = !std::isfinite(intensity) || intensity < 0.0f || (point && (!std::isfinite(range) || range < 0.0f));
    if (bad) {
        if (!warned_) {
            warned_ = true;
            log("Light: ", game_object().name(), " has intensity ", intensity, point ? " and range " : "",
                point ? to_log_text(range) : std::string(), "; it gives no light until both are numbers of 0 or more");
        }
        return false;
    }
    // Zero is a sound value: it turns the light off silently and re-arms the warning.
    warned_ = false;
    return intensity > 0.0f && (!point || range > 0.0f);
}

}  // namespace bt
