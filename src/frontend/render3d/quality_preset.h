// QualityPreset: what each of the device's quality levels (0 "Very Low" .. 5 "Ultra") draws.
// The game picks level 2, 3, 4 or 5 from the phone's memory (tiers A to D) and sets the far
// clips and the terrain's detail by the same tiers itself, so those four levels leave the
// draw distance and the terrain error as the game set them and change what the game does
// not: shadows, the render scale and the point lights. Levels 0 and 1, which the game never
// picks, also shorten and coarsen the view.
#pragma once

namespace bt::frontend {

struct QualityPreset {
    bool shadows = false;            // the sun's shadow map
    int shadow_map_size = 0;         // texels per side
    float shadow_distance = 0.0f;    // metres from the camera the shadow map covers
    float render_scale = 1.0f;       // the highest share of the world's base size drawn (RenderScaleGovernor)
    float draw_distance = 1.0f;      // share of the camera's far clip drawn
    float terrain_error_scale = 1.0f;  // times the terrain's own pixel error
    int max_point_lights = 8;

    static constexpr int kLevels = 6;
    // Levels outside 0..5 are clamped.
    static QualityPreset for_level(int level);
    // This preset `steps` steps lighter, for a device that misses its frame rate at the lowest
    // render scale: 1 fewer point lights, 2 a smaller and shorter shadow map, 3 no shadows.
    // The shadows go last: they show the most. Steps beyond 3 are 3; 0 or less is this preset.
    QualityPreset stepped_down(int steps) const;
};

}  // namespace bt::frontend
