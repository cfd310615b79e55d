#include "frontend/render3d/quality_preset.h"

#include <algorithm>
#include <array>

namespace bt::frontend {

QualityPreset QualityPreset::for_level(int level) {
    // shadows, map size, shadow distance, render scale, draw distance, terrain error, point lights
    static constexpr std::array<QualityPreset, kLevels> kPresets = {{
        {false, 0, 0.0f, 0.5f, 0.4f, 4.0f, 1},        // Very Low
        {false, 0, 0.0f, 0.6f, 0.5f, 3.0f, 2},        // Low
        {false, 0, 0.0f, 0.75f, 0.65f, 2.0f, 4},      // Medium
        {true, 1024, 40.0f, 0.85f, 0.8f, 1.5f, 4},    // High
        {true, 1024, 60.0f, 1.0f, 1.0f, 1.0f, 8},     // Very High
        {true, 2048, 80.0f, 1.0f, 1.0f, 1.0f, 8},     // Ultra
    }};
    return kPresets[static_cast<std::size_t>(std::clamp(level, 0, kLevels - 1))];
}

}  // namespace bt::frontend
