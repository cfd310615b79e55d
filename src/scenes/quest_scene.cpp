/*
 * Registers the builder for the quest scene and assembles that scene from its separately built
 * pieces. Each builder leaves references in the shared handler or the returned HUD record, and
 * later steps read them back, so data flows strictly downwards through one long function. The
 * quest manager comes near the end, once the handler, the HUD and the dog exist for it to point
 * at.
 */
#include "scenes/quest_scene.h"

#include <memory>

#include "game/core/SoundManager_Script.h"
#include "game/core/optimization.h"
#include "game/quest/GamePlayUIHandler.h"
#include "game/effects/TargetPointer.h"
#include "game/quest/QuestManager.h"
#include "game/quest/QuestTargets.h"
#include "scenes/builder/save_notice.h"
#include "scenes/builder/target_hint.h"
#include "scenes/quest/quest_parts.h"

namespace bt {

namespace {
void build_quest(Scene& scene, const GameContent& content, const AudioClipPtr& gun_sound) {
    using namespace build::quest;
    build::WorldKit kit;
    scene.create_object("optimization").add_component<optimization>();
    Terrain& terrain = build_farm(scene, kit);

    // The order matters: components wake in the order they were added. The HUD controller
    // registers GPH before the manager is enabled, because the manager writes HUD texts and
    // starts the first quest (whose set-up fills the target slots) as it is enabled.
    GameObject& hud_object = scene.create_object("GamePlayUIHandler");
    auto& gph = hud_object.add_component<GamePlayUIHandler>();
    gph.terrain = Ref<Terrain>(&terrain);
    build_lights(scene, gph);
    Hud hud = build_hud(scene, gph);
    // Must follow the HUD: the win panel looks up the root "Canvas" and copies the handler's
    // control canvas to know what to hide while it is shown.
    build_panels(scene, gph);
    GameObject& dog = build_quest_dog(scene, content, gph, kit, hud);
    build_dog_life(scene, gph, hud, dog);
    auto& targets = scene.create_object("Quest_Targets").add_component<QuestTargets>();
    targets.pointer = Ref<TargetPointer>(&build::build_target_pointer(hud.canvas));
    GameObject& on_hud = hud.canvas.object();
    GameObject* controls = gph.Control_Canvas.get();
    build::keep_clear_of(*targets.pointer,
                         {on_hud.find_child("Gold_stars_UI"), on_hud.find_child("Coins_Pill"),
                          on_hud.find_child("Quest_Numbers"), on_hud.find_child("Jumps"),
                          on_hud.find_child("Dog_Health"),
                          gph.Objective_text_Obj.get(), gph.Questinfo.get(), gph.EnemyHealth.get(),
                          gph.Shooter_Health.get(), on_hud.find_child("Pause_Button"),
                          on_hud.find_child("Coin_Video_Button"), gph.toungebutton.get(), gph.jumpbtn.get(),
                          on_hud.find_child("Camera_Buttons"), controls ? controls->find_child("Joystick") : nullptr,
                          controls ? controls->find_child("Buttons") : nullptr});
    // The number of slots is only known at run time, so they are added one by one instead of in
    // the fixed list above.
    for (GameObject* slot : hud.enemy_info) build::keep_clear_of(*targets.pointer, {slot});
    targets.player = Ref<GameObject>(&dog);

    GameObject& manager_object = scene.create_object("QuestManager");
    auto& manager = manager_object.add_component<QuestManager>();
    manager.player = Ref<GameObject>(&dog);
    for (GameObject* slot : hud.enemy_info) manager.Enemy_info.emplace_back(slot);
    TargetGlowFactory glows;
    // Holds references to the locals `kit` and `glows`, so nothing built may keep it after this
    // function returns.
    ActorKit actors{kit, gph, gun_sound, hud.wao, glows};
    build_quest_table(scene, content, manager, actors);
    // Runs after the quest table because it spins the reward templates and decorations stored
    // there; earlier, those lists would be empty and silently skipped.
    build_timed_effects(scene, gph, hud, kit);
    build::build_save_notice(scene);
}
}  // namespace

void register_quest_scene(Engine& engine, const GameContent& content) {
    // The lambda shares ownership of this copy, so the scene can still be built after the caller's
    // content is gone.
    auto shared = std::make_shared<const GameContent>(content);
    engine.register_scene(kQuestSceneIndex, "Quest", [shared](Scene& scene) {
        // The shot clip is looked up when the scene is built, not at registration.
        build_quest(scene, *shared, SoundManager_Script::effect("shot").clip);
    });
}

}  // namespace bt
