// The pieces the quest scene (build index 1) is put together from, one source file each: the
// farm on its terrain, the lights and sky, the HUD, the panels, the dog with its camera rig,
// the quests' actors, and the quest table (templates, reward drops, the quest levels' scene
// groups). quest_scene.cpp calls them in an order that matters (see there).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/scene.h"
#include "engine/render/terrain.h"
#include "scenes/builder/ui_builder.h"
#include "scenes/builder/ui_layout.h"
#include "scenes/content/game_content.h"
#include "scenes/destruction/world_kit.h"
#include "scenes/prefabs/target_glow_prefab.h"

class GamePlayUIHandler;
class QuestManager;

namespace bt::build::quest {

constexpr float kTerrainHalf = 90;  // metres from the farm's centre to the terrain's edge
constexpr float kFenceHalf = 60;    // the fence around the flat play area
constexpr glm::vec3 kDogStart{0, 0, -20};
constexpr glm::vec3 kPlayerStart{0, 0, 10};  // where quest level 22 puts the dog

// The world height of the ground at (x, z).
float ground_height(float x, float z);
inline glm::vec3 on_ground(glm::vec2 xz) { return {xz.x, ground_height(xz.x, xz.y), xz.y}; }

// Terrain (with its static collider, so the navigation mesh is baked over it), the fence, the
// farm buildings and the trees. Returns the terrain.
Terrain& build_farm(Scene& scene, WorldKit& kit);

// The four directional lights, the rain, the point lights and the day sky.
void build_lights(Scene& scene, GamePlayUIHandler& gph);

// What the HUD hands to the other pieces.
struct Hud {
    Ui canvas;                          // "Canvas"
    std::vector<GameObject*> enemy_info;  // the target slots
    GameObject* jump_control = nullptr;   // the stick's jump and attack buttons
    GameObject* attack_control = nullptr;
    GameObject* cam_left = nullptr;       // the three camera buttons
    GameObject* cam_right = nullptr;
    GameObject* cam_main = nullptr;
    GameObject* wao = nullptr;            // the jump pad's cheering popup
};
Hud build_hud(Scene& scene, GamePlayUIHandler& gph);

// Pause, win and horn panels, the quest-completed banner and the fade.
void build_panels(Scene& scene, GamePlayUIHandler& gph);

// The dog with its pickup displays, horns and tongue, and the camera rig with its buttons.
GameObject& build_quest_dog(Scene& scene, const GameContent& content, GamePlayUIHandler& gph, WorldKit& kit,
                            const Hud& hud);

// The dog's health on the HUD while hunters are about, the fail panel, and the dog's death
// bound to the running quest's failure (after the HUD, the panels and the dog).
void build_dog_life(Scene& scene, GamePlayUIHandler& gph, Hud& hud, GameObject& dog);

// What every actor is built with.
struct ActorKit {
    WorldKit& kit;
    GamePlayUIHandler& gph;
    AudioClipPtr gun_sound;
    GameObject* wao = nullptr;
    TargetGlowFactory& glows;  // the highlight of the quest's targets
};

// One actor of a quest under `parent` (the quest template), from its content; `n` numbers its
// name. Animals and armed humans are in actors.cpp, collectables and the pad in collectables.cpp.
GameObject& build_actor(GameObject& parent, const QuestContent& quest, const QuestActorContent& actor, ActorKit& kit,
                        int n);
GameObject& build_fighter(GameObject& parent, const QuestContent& quest, const QuestActorContent& actor, ActorKit& kit,
                          int n);
GameObject& build_collectable(GameObject& parent, const QuestActorContent& actor, ActorKit& kit, int n);
GameObject& build_jump_pad(GameObject& parent, const QuestActorContent& actor, ActorKit& kit);

// The reward drops, the quest templates, the quest levels' scene groups and the dog's start
// place of quest level 22; fills the manager's and the handler's fields.
void build_quest_table(Scene& scene, const GameContent& content, QuestManager& manager, ActorKit& kit);

// The small timed behaviours on the built scene (after the quest table): the world hidden
// behind the full-screen panels, the self-hiding jump cheer, the win panel's stars, spinning
// rewards, the tongue line's anchors, the football that snaps back and the yard's random props.
void build_timed_effects(Scene& scene, GamePlayUIHandler& gph, const Hud& hud, WorldKit& kit);

// A full-screen dimmed panel with a window beside the medium rectangle advert (or, with
// `beside_ad` false, in the middle); returns the window, the panel in `panel_out`.
Ui window(const Ui& parent, std::string name, glm::vec2 size, Ui* panel_out, bool beside_ad = true);

}  // namespace bt::build::quest
