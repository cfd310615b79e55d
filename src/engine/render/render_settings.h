// RenderSettings: the look of the loaded scene as a whole — its sky material, fog and ambient
// light. An engine service (engine.add_service<RenderSettings>()); game code reaches it with
// RenderSettings::current(). Each scene sets its own: the settings return to the defaults
// when the active scene unloads, before the next one is built.
#pragma once

#include "engine/core/service.h"
#include "engine/render/color.h"
#include "engine/render/material.h"

namespace bt {

class RenderSettings : public Service {
public:
    MaterialPtr skybox;  // a Shading::Sky material; none: cameras clear to their colour
    bool fog = false;
    Color fog_color{0.5f, 0.5f, 0.5f, 1.0f};
    float fog_start = 0.0f;   // linear fog, metres from the camera
    float fog_end = 300.0f;
    Color ambient_color{0.2f, 0.2f, 0.2f, 1.0f};

    // The running engine's settings; null (with one log line per engine) when it has none.
    static RenderSettings* current();

    void reset();
    void scene_unloading(Scene& scene) override;
};

}  // namespace bt
