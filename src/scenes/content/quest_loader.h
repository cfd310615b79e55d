// Reads and checks content/quests.json, the quest chain: per template its objective, its
// targets and the actors and collectables it puts into the world. Refused, naming file,
// field and value: an unknown kind or role, a kind listed twice in one template, a negative
// count, fewer than 25 templates, a target the template's actors cannot supply, a place off
// the play area, two actors nearer than kLeastActorSpacing, a list past its bound.
#pragma once

#include <filesystem>
#include <vector>

#include "scenes/content/game_content.h"

namespace bt {

constexpr int kQuestTemplateCount = 25;      // the least the chain holds: 0 to 24
constexpr float kQuestPlayAreaHalf = 56.0f;  // metres from the farm's centre to the last place an actor may stand

// Food and golden tickets have no kind of their own among Animals, so each borrows one: food
// counts as a Rabbit, a ticket as a Dear. A quest that places food fights no rabbits and one
// that places tickets no deer, or a kill would count as a collectable (refused at load).
constexpr Animals kFoodKind = Animals::Rabbit;
constexpr Animals kTicketKind = Animals::Dear;

// Throws ContentError.
std::vector<QuestContent> read_quests(const std::filesystem::path& file);

// "patrol", "armed", ... as written in the file.
const char* quest_actor_role_name(QuestActorRole role);

}  // namespace bt
