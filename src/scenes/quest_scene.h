// Scene 1, the quest game scene: the farm on its terrain, the quest HUD and its panels, the
// dog with its pickups and horns, and the quest chain's templates with their actors, run by
// QuestManager and GamePlayUIHandler.
#pragma once

#include "engine/core/engine.h"
#include "scenes/content/game_content.h"

namespace bt {

constexpr int kQuestSceneIndex = 1;

// Registers the builder of scene 1 with `engine`; the scene is built from a copy of `content`.
void register_quest_scene(Engine& engine, const GameContent& content);

}  // namespace bt
