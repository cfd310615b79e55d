#include "game/core/QualityTier.h"

#include <array>

namespace {
// tier, quality, menu lights, menu far clip, HUD far clip, pickups, terrain pixel error
const std::array<QualityTier, 4> kTiers = {{
    {MemoryTier::A, 2, false, 100.0f, 170.0f, false, 200.0f},
    {MemoryTier::B, 3, false, 200.0f, 300.0f, true, 200.0f},
    {MemoryTier::C, 4, true, std::nullopt, 600.0f, true, 100.0f},
    {MemoryTier::D, 5, true, std::nullopt, 1000.0f, true, 50.0f},
}};
}  // namespace

MemoryTier QualityTier::tier_of(int memory_mb) {
    if (memory_mb <= 2048) return MemoryTier::A;
    if (memory_mb <= 3072) return MemoryTier::B;
    if (memory_mb <= 4096) return MemoryTier::C;
    return MemoryTier::D;
}

const QualityTier& QualityTier::of(MemoryTier tier) { return kTiers[static_cast<std::size_t>(tier)]; }
