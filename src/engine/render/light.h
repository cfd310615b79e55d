// Light: a directional light (the sun: only its transform's forward matters) or a point light
// (a lamp: its position and range). Switched on and off by the component's enabled flag or by
// hiding its object. The draw list passes on every directional light and the point lights
// nearest the camera.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/render/color.h"

namespace bt {

enum class LightType { Directional, Point };

class Light : public Component {
    BT_COMPONENT(Light, Component)
public:
    LightType light_type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;   // point lights: metres to where the light has faded out
    bool shadows = false;  // casts shadows

    // Whether it adds any light: a finite intensity above 0 and, for a point light, a finite
    // range above 0. Logs once (until sound again) when a value is not a number or negative.
    bool lights_anything() const;

private:
    mutable bool warned_ = false;
};

}  // namespace bt
