// Scene 2, the destruction game scene: the town with its plaza, the ten levels' table, the
// HUD, the panels, the skies and the dog, run by Gameplay_Script_Handler.
#pragma once

#include "engine/core/engine.h"
#include "scenes/content/game_content.h"

namespace bt {

constexpr int kDestructionSceneIndex = 2;

// Registers the builder of scene 2 with `engine`; the scene is built from a copy of `content`.
void register_destruction_scene(Engine& engine, const GameContent& content);

}  // namespace bt
