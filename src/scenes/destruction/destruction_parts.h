// The pieces the destruction scene (build index 2) is put together from, one source file each:
// the town, the skies, the HUD, the dialogs and panels, the dog with its cameras and the level
// table. destruction_scene.cpp calls them in an order that matters (see there).
#pragma once

#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/scene.h"
#include "scenes/builder/ui_builder.h"
#include "scenes/builder/ui_layout.h"
#include "scenes/content/game_content.h"
#include "scenes/destruction/world_kit.h"

class Gameplay_Script_Handler;

namespace bt::build::destruction {

constexpr float kGroundTop = 0.6f;    // the town's walking height: the played level's own y
constexpr float kTownHalfSize = 44;   // metres from the plaza's centre to the ground's edge

// Ground, plaza, fountain, roads, houses and trees: static, so the navigation mesh is baked
// from them when the scene is built.
void build_town(Scene& scene, WorldKit& kit);

// The HUD canvas "Canvas" with the task list. Built before the controller so that the list
// is listening when the controller creates the level and the level announces its tasks.
Ui build_task_list(Scene& scene);

// Everything else on the HUD canvases (coins, slogans, hit count, controls) and the coin
// effect; fills the controller's HUD fields. Returns the coin effect template and its parent
// for the dog's hit handler.
struct CoinEffect {
    GameObject* coin_anim = nullptr;
    GameObject* coin_panel = nullptr;
};
CoinEffect build_hud(Ui canvas, Scene& scene, Gameplay_Script_Handler& gsh);

// The objective dialog, pause, complete (with its rating prompt) and fail
// panels, the skip button, the loading overlay and the fade.
void build_panels(Scene& scene, Gameplay_Script_Handler& gsh);

// The three skies with their sun lights and the rain; the day sky until a level sets its own.
void build_skies(Scene& scene, Gameplay_Script_Handler& gsh);

// The dog (hidden until the spawn) with its hit handler and coat, the dog camera and the
// overview camera that shows the town while the dog is not out yet.
void build_player(Scene& scene, const GameContent& content, Gameplay_Script_Handler& gsh,
               const CoinEffect& coins);

// The level table: entry 0 empty, entries 1 to 10 hidden templates at the level pose, and the
// parent the played copy goes under.
void build_level_table(Scene& scene, const GameContent& content, Gameplay_Script_Handler& gsh, WorldKit& kit,
                       const AudioClipPtr& hit_clip);

// The levels' steps (after the level table): each level's secondary objectives, the checkpoint
// chains of the levels that have one, the step dialog's texts and the secondary objective dialog.
void build_level_steps(Scene& scene, const GameContent& content, Gameplay_Script_Handler& gsh);

// The secondary objective dialog, on its own canvas over the HUD (level_steps.cpp calls it).
void build_secondary_objective(Scene& scene, Gameplay_Script_Handler& gsh);

// The small timed behaviours on the built scene (after the level table): self-hiding slogans
// and hurt messages, the complete panel's stars and the houses' random rooftops.
void build_timed_effects(Scene& scene, Gameplay_Script_Handler& gsh, WorldKit& kit);

// What breaks (after the level table): the level props of the kinds that smash and the fenced
// flower beds at the plaza's corners, with the coin a break drops.
void build_breakables(Scene& scene, Gameplay_Script_Handler& gsh, WorldKit& kit);

}  // namespace bt::build::destruction
