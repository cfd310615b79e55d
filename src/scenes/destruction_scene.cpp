#include "scenes/destruction_scene.h"

#include <memory>

#include "game/core/GameConstants.h"
#include "game/core/SoundManager_Script.h"
#include "game/core/optimization.h"
#include "game/destruction/Gameplay_Script_Handler.h"
#include "game/destruction/TaskTargets.h"
#include "game/effects/TargetPointer.h"
#include "scenes/builder/save_notice.h"
#include "scenes/builder/target_hint.h"
#include "scenes/destruction/destruction_parts.h"

namespace bt {

namespace {
void build_destruction(Scene& scene, const GameContent& content, const AudioClipPtr& hit_clip) {
    using namespace build::destruction;
    build::WorldKit kit;
    scene.create_object("optimization").add_component<optimization>();
    build_town(scene, kit);

    // The order matters: components wake in the order they were added, and the controller
    // creates the level (which announces its tasks) as it wakes, so the task list comes first.
    build::Ui canvas = build_task_list(scene);
    GameObject& manager = scene.create_object("Gameplay_Manager");
    auto& gsh = manager.add_component<Gameplay_Script_Handler>();

    CoinEffect coins = build_hud(canvas, scene, gsh);
    build_panels(scene, gsh);
    build_skies(scene, gsh);
    build_player(scene, content, gsh, coins);
    auto& targets = scene.create_object("Task_Targets").add_component<TaskTargets>();
    targets.pointer = Ref<TargetPointer>(&build::build_target_pointer(canvas));
    // The task list hides the street behind it; the counters and controls take the player's eye
    // and thumbs.
    GameObject* pause = gsh.gp_3 ? gsh.gp_3->find_child("Pause_Button") : nullptr;
    build::keep_clear_of(*targets.pointer, {gsh.Tasks_Panel.get(), gsh.Objective_Obj.get(), gsh.Total_Coins_obj.get(),
                                            gsh.Levels_Coins_Obj.get(), gsh.Hit_count_Object.get(), gsh.gp_1.get(),
                                            gsh.gp_2.get(), pause});
    targets.player = gsh.TP_Dog_control;
    build_level_table(scene, content, gsh, kit, hit_clip);
    build_level_steps(scene, content, gsh);
    build_timed_effects(scene, gsh, kit);
    build_breakables(scene, gsh, kit);
    gsh.rate_page = content.links.rate_page;
    build::build_save_notice(scene);
}
}  // namespace

void register_destruction_scene(Engine& engine, const GameContent& content) {
    auto shared = std::make_shared<const GameContent>(content);
    engine.register_scene(kDestructionSceneIndex, "Destruction", [shared](Scene& scene) {
        // The plain hit for a prop the sound service has no better effect for.
        build_destruction(scene, *shared, SoundManager_Script::effect("hit").clip);
    });
}

}  // namespace bt
