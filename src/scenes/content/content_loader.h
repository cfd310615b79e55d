// Reads and checks the content folder (the quest chain: quest_loader.h). Anything wrong (a missing file or field, a wrong type,
// an unknown task type, a count other than expected, a negative target, a reward or price outside
// 0 to kMostCoins, text that is not JSON or nests too deep, an unknown key, anything past the
// bounds of content_bounds.h, an address the device would not open) is refused with one message
// naming the file, the field and the value.
#pragma once

#include <filesystem>
#include <string>
#include <variant>

#include "scenes/content/game_content.h"

namespace bt {

constexpr int kLevelCount = 10;
constexpr int kDogCount = 8;
// A reward or a price above this is a typo; sums of them stay far from the 32-bit edge.
constexpr int kMostCoins = 1'000'000;

std::variant<GameContent, std::string> load_content(const std::filesystem::path& dir);

// The content folder that ships with the game.
std::filesystem::path shipped_content_dir();

}  // namespace bt
