/*
 * Finds the current engine's settings service and restores the defaults when a scene unloads, so
 * one scene's look does not carry over into the next.
 */
#include "engine/render/render_settings.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace bt {

RenderSettings* RenderSettings::current() {
    Engine* engine = Engine::current();
    if (!engine) return nullptr;
    RenderSettings* s = engine->service<RenderSettings>();
    // Remembers the last engine warned about, so repeated calls under it log once.
    static const Engine* warned_for = nullptr;
    if (!s && warned_for != engine) {
        warned_for = engine;
        log("RenderSettings: the engine has no render settings service; the sky, fog and ambient light are unset");
    }
    return s;
}

void RenderSettings::reset() {
    // Default values come from the header's initialisers; a new setting needs its own line below.
    RenderSettings fresh;
    skybox = nullptr;
    fog = fresh.fog;
    fog_color = fresh.fog_color;
    fog_start = fresh.fog_start;
    fog_end = fresh.fog_end;
    ambient_color = fresh.ambient_color;
}

void RenderSettings::scene_unloading(Scene&) { reset(); }

}  // namespace bt
