// QualityTier: what the game draws on a phone of a given memory, by tier of total system
// memory M in MB: A up to 2048, B 2049..3072, C 3073..4096, D from 4097 (a figure of 0 or less,
// a platform that reports nothing, is A). One row serves the menu's rule and the quest HUD's.
#pragma once

#include <optional>

enum class MemoryTier { A, B, C, D };

struct QualityTier {
    MemoryTier tier;
    int quality_level;                   // the engine's; only the menu sets it
    bool menu_lights;                    // false: the menu's point lights are hidden
    std::optional<float> menu_far_clip;  // empty: the menu camera keeps the scene's
    float hud_far_clip;                  // the quest scene's main camera
    bool hud_pickups;                    // the quest scene's pickup group shown
    float hud_pixel_error;               // the quest terrain's detail tolerance, in pixels

    static MemoryTier tier_of(int memory_mb);
    static const QualityTier& of(MemoryTier tier);
    static const QualityTier& for_memory(int memory_mb) { return of(tier_of(memory_mb)); }
};
