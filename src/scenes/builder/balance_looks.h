// How each of the three balances is shown, on every screen that shows it: its picture, tint and
// caption. The level's running total is the score; the wallet's are coins; gold buys dogs.
#pragma once

#include <glm/vec4.hpp>

namespace bt::build {

struct BalanceLook {
    const char* sprite;
    glm::vec4 tint;
    const char* caption;
};

inline constexpr BalanceLook kScoreLook{"score", {0.55f, 0.82f, 1.0f, 1.0f}, "Score"};
inline constexpr BalanceLook kCoinsLook{"coin", {1.0f, 0.86f, 0.25f, 1.0f}, "Coins"};
inline constexpr BalanceLook kGoldLook{"gold_bar", {1.0f, 0.68f, 0.12f, 1.0f}, "Gold"};
// A level's coins, which its completion pays out as gold: the gold picture, its own caption.
inline constexpr const char* kGoldWonCaption = "Gold won";

}  // namespace bt::build
