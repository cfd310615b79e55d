// SceneRenderer: draws the main camera's view of the loaded scenes — sky, terrain, meshes,
// lines and particles — with forward lighting (the directional lights and up to eight point
// lights), the sun's shadow map and fog, at the detail of the device's quality level.
// The window's loop calls draw() each frame, before the UI is drawn over it.
#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "frontend/render3d/render_scale_governor.h"

namespace bt {
class Engine;
}

namespace bt::frontend {

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();

    // After a GL ES 3 context is current; false with `error` when a program or buffer fails.
    bool init(std::string& error);
    // Clears colour and depth of the current framebuffer, then draws into its (0, 0)..viewport.
    void draw(Engine& engine, glm::ivec2 viewport);
    // The quality preset (0..5, clamped). The device's quality level replaces it whenever
    // that level changes, so the game's memory tiers reach the renderer with no extra call.
    void set_quality(int level /*0..5*/);
    // The share of the world's pixels drawn: fed the frame intervals by the window's loop, or
    // fixed. The world is drawn offscreen at RenderScaleGovernor::scaled_size() of the
    // viewport and stretched over it; the quality preset's own scale is the governor's ceiling.
    RenderScaleGovernor& governor();
    // Device pixels to the point of the screen drawn on (the drawable's size over the window's);
    // above RenderScaleGovernor::kMaxPixelRatio the world's base size is held to that density.
    void set_pixel_ratio(float ratio);

    struct Stats {
        int draw_calls = 0;   // of every pass, the shadow map's included
        long triangles = 0;
        int shadow_draw_calls = 0;  // of the shadow map's pass, when it was drawn this frame
        long shadow_triangles = 0;
        int shadow_map_size = 0;    // texels per side of the map drawn this frame; 0: none drawn
        bool held_frame = false;    // the world shown is the frame held behind a panel, dimmed
        float render_scale = 1.0f;  // of the world's base size, as drawn this frame
        glm::ivec2 render_size{0};  // the world's pixels drawn this frame
        int quality_drop = 0;       // steps below the device's quality the governor took
    };
    const Stats& stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Stats stats_;
};

}  // namespace bt::frontend
