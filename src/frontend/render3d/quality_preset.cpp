#include "frontend/render3d/quality_preset.h"

#include <algorithm>
#include <array>

namespace bt::frontend {

QualityPreset QualityPreset::for_level(int level) {
    // shadows, map size, shadow distance, render scale, draw distance, terrain error, point lights
    static constexpr std::array<QualityPreset, kLevels> kPresets = {{
        {false, 0, 0.0f, 0.5f, 0.4f, 4.0f, 1},        // Very Low
        {false, 0, 0.0f, 0.6f, 0.5f, 3.0f, 2},        // Low
        {false, 0, 0.0f, 0.75f, 1.0f, 1.0f, 4},       // Medium: tier A
        {true, 1024, 40.0f, 0.85f, 1.0f, 1.0f, 4},    // High: tier B
        {true, 1024, 60.0f, 1.0f, 1.0f, 1.0f, 8},     // Very High: tier C
        {true, 2048, 80.0f, 1.0f, 1.0f, 1.0f, 8},     // Ultra: tier D
    }};
    return kPresets[static_cast<std::size_t>(std::clamp(level, 0, kLevels - 1))];
}

QualityPreset QualityPreset::stepped_down(int steps) const {
    QualityPreset p = *this;
    if (steps >= 1) p.max_point_lights = std::min(p.max_point_lights, 2);
    if (steps >= 2 && p.shadows) {
        p.shadow_map_size = std::max(p.shadow_map_size / 2, 512);
        p.shadow_distance *= 0.6f;
    }
    if (steps >= 3) p.shadows = false;
    return p;
}

}  // namespace bt::frontend
