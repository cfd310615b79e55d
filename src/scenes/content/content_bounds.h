// How far content may reach: the box the world's places lie in, and the lengths of its texts,
// ids and lists. A value past a bound is a typo or a hostile file, never a design, and is
// refused at load, naming file, field and value.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "scenes/content/json_reader.h"

namespace bt {

// The world's box, in metres from the centre of the scene's ground: the town (44 m to its
// edge) and the farm (56 m) lie within it with room to spare; the height runs from below the
// lowest ground to above the highest roof.
constexpr float kWorldHalfWidth = 100.0f;  // x and z from -100 to 100
constexpr float kWorldLowest = -10.0f;
constexpr float kWorldHighest = 50.0f;

constexpr std::size_t kMostTextBytes = 240;  // an objective or a dialog's text (the longest shipped is 80)
constexpr std::size_t kMostNameBytes = 32;   // a dog's name, a badge
constexpr std::size_t kMostIdLength = 64;    // an advert unit id
constexpr std::size_t kMostUnitsOfAFormat = 8;  // the fallback chain of one advert format
constexpr std::size_t kMostAddressLength = 512;
constexpr float kMostCutsceneSeconds = 30.0f;

constexpr std::size_t kMostQuestTemplates = 100;
constexpr std::size_t kMostQuestActors = 24;       // in one template
constexpr float kLeastActorSpacing = 2.0f;          // metres between two actors of a template
constexpr std::size_t kMostQuestTargets = 3;        // the HUD's target slots
constexpr std::size_t kMostWaypoints = 16;          // of one walking actor
constexpr std::size_t kMostProps = 100;             // of one level
constexpr std::size_t kMostCheckpoints = 32;        // of one level's chain
constexpr std::size_t kMostCoinLists = 64;          // rewards by level, prices by product

// The icons a quest target's slot can show.
constexpr std::array<std::string_view, 14> kTargetIcons{
    "icon_bear", "icon_boar",  "icon_cougar", "icon_dear",   "icon_food",   "icon_football", "icon_fox",
    "icon_human", "icon_moose", "icon_rabbit", "icon_racoon", "icon_ticket", "icon_tiger",    "icon_wolf",
};

// [x, y, z] within the world's box.
glm::vec3 world_position(const JsonReader& r);

// A target icon's name among kTargetIcons.
std::string target_icon(const JsonReader& r);

// A text for the player: 1 to kMostTextBytes bytes of plain text.
std::string player_text(const JsonReader& r, std::size_t most = kMostTextBytes);

}  // namespace bt
