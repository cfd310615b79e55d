// The destruction level table. Entry n (1 to 10) is a hidden template of level n at the pose
// the played copy gets, (0, 0.6, 0) without rotation, so the entry's start point is also the
// copy's. Its children: 0 the props, 1 the dog's start point, then the cutscene when the level
// has one, and last the completion trigger (hidden).
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "game/destruction/Gameplay_Script_Handler.h"
#include "game/destruction/Level_Model_Destruction.h"
#include "game/effects/TransformTweener.h"
#include "scenes/destruction/destruction_parts.h"
#include "scenes/prefabs/prop_prefab.h"

namespace bt::build::destruction {

namespace {
void cutscene(GameObject& level, Level_Model_Destruction& model, float seconds) {
    // A camera circling the plaza once, above the dog's camera in drawing order.
    GameObject& orbit = level.create_child("Cutscene");
    auto& turn = orbit.add_component<TransformTweener>();
    turn.tweenType = TweenType::Rotation;
    turn.startVector = glm::vec3(0);
    turn.endVector = glm::vec3(0, 360, 0);
    turn.rotateMode = RotateMode::FastBeyond360;
    turn.duration = seconds > 0 ? seconds : 1;
    GameObject& eye = orbit.create_child("Cutscene_Camera");
    eye.transform().set_local_position({0, 14, -28});
    eye.transform().look_at(level.transform().position());
    eye.add_component<Camera>().depth = 5;
    model.Cutscene = Ref<GameObject>(&orbit);
    orbit.set_active(false);
}

void finish_trigger(GameObject& level, WorldKit& kit, const glm::vec3& position) {
    GameObject& finish = level.create_child("Level_Complete_Trigger");
    finish.transform().set_local_position(position);
    auto& volume = finish.add_component<BoxCollider>();
    volume.is_trigger = true;
    volume.size = {3, 2, 3};
    volume.center = {0, 1, 0};
    kit.part(finish, "Marker", Shape::Cylinder, {3, 0.05f, 3}, {0, 0.03f, 0}, 0xFFEB3B);
    finish.set_active(false);
}

GameObject& level_entry(GameObject& table, const LevelContent& l, WorldKit& kit, PropFactory& props) {
    GameObject& level = table.create_child("Level_" + std::to_string(l.number));
    level.transform().set_position({0, kGroundTop, 0});
    auto& model = level.add_component<Level_Model_Destruction>();
    model.isDayMode = l.isDayMode;
    model.isEvening = l.isEvening;
    model.isRaining = l.isRaining;
    model.DogLevel = l.DogLevel;
    model.isCutscene = l.isCutscene;
    model.Cutscene_delay = l.Cutscene_delay;
    for (const TaskContent& t : l.tasks) {
        Task_Model task;
        task.taskType = t.type;
        task.Target = t.target;
        model.Tasks.push_back(task);
    }

    GameObject& group = level.create_child("Props");
    int n = 0;
    for (const PropContent& p : l.props)
        props.build(group, std::string(task_type_name(p.type)) + "_" + std::to_string(n++), p.type, p.reward,
                    p.position);

    GameObject& start = level.create_child("Start_Point");
    start.transform().set_local_position(l.start_position);
    start.transform().set_local_euler_angles({0, l.start_yaw, 0});

    if (l.isCutscene) cutscene(level, model, l.Cutscene_delay);
    finish_trigger(level, kit, l.finish_position);
    level.set_active(false);
    return level;
}
}  // namespace

void build_level_table(Scene& scene, const GameContent& content, Gameplay_Script_Handler& gsh, WorldKit& kit,
                       const AudioClipPtr& hit_clip) {
    GameObject& table = scene.create_object("Level_Table");
    PropFactory props(kit, hit_clip);
    gsh.totalLevels_mode2.assign(1, Ref<GameObject>());  // entry 0 belongs to no level
    gsh.objectiveText_mode2.clear();
    for (const LevelContent& l : content.levels) {
        gsh.totalLevels_mode2.emplace_back(&level_entry(table, l, kit, props));
        gsh.objectiveText_mode2.push_back(l.objective);
    }
    gsh.totalLevels_Parent_mode2 = Ref<GameObject>(&scene.create_object("Levels"));
}

}  // namespace bt::build::destruction
