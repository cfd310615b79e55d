// The levels' steps: each level's secondary objectives, and for a level with a chain its
// checkpoint rings under "Checkpoints" (before the completion trigger, which stays the last
// child). Only the first ring shows at the start, its trail running from the dog's start
// point; reaching a ring hides it, shows the next and a burst of sparks where it stood (and
// hides the burst before), and its hook shows the next secondary objective or counts a step.
// The controller gets the step dialog's texts.
#include <string>
#include <vector>

#include "game/destruction/Gameplay_Script_Handler.h"
#include "game/destruction/LevelStepHook.h"
#include "game/destruction/LevelTaskHandler.h"
#include "game/destruction/Level_Model_Destruction.h"
#include "scenes/destruction/destruction_parts.h"
#include "scenes/prefabs/checkpoint_ring.h"

namespace bt::build::destruction {

namespace {
void build_chain(GameObject& level, const LevelContent& l, CheckpointRingFactory& rings) {
    GameObject& group = level.create_child("Checkpoints");
    std::vector<CheckpointRingParts> built;
    std::vector<GameObject*> sparkles;
    glm::vec3 from = l.start_position;
    for (std::size_t i = 0; i < l.checkpoints.size(); ++i) {
        const CheckpointContent& c = l.checkpoints[i];
        const std::string n = std::to_string(i);
        built.push_back(rings.build(group, "Ring_" + n, c.position, from));
        built.back().hook.showSecondaryObjective = c.shows_secondary;
        built.back().hook.taskNumber = c.task_number;
        // The last ring hands over to nothing, so it needs no burst.
        sparkles.push_back(i + 1 < l.checkpoints.size() ? &rings.sparkle(group, "Sparkle_" + n, c.position) : nullptr);
        from = c.position;
    }
    for (std::size_t i = 0; i < built.size(); ++i) {
        LevelTaskHandler& checkpoint = built[i].checkpoint;
        checkpoint.finalSpot = i + 1 == built.size();
        if (!checkpoint.finalSpot) {
            checkpoint.spawnNextTrigger = Ref<GameObject>(&built[i + 1].root);
            checkpoint.NextobjEnable = Ref<GameObject>(sparkles[i]);
        }
        if (i > 0) checkpoint.PreviousDisable = Ref<GameObject>(sparkles[i - 1]);
    }
    built.front().root.set_active(true);
}

// Puts `child` after its siblings, where it was not before, keeping its local pose.
void move_last(GameObject& child) {
    GameObject* parent = child.parent();
    child.set_parent(nullptr, false);
    child.set_parent(parent, false);
}
}  // namespace

void build_level_steps(Scene& scene, const GameContent& content, Gameplay_Script_Handler& gsh) {
    build_secondary_objective(scene, gsh);
    gsh.stepObjectives = content.step_objectives;
    CheckpointRingFactory rings;
    for (const LevelContent& l : content.levels) {
        const auto n = static_cast<std::size_t>(l.number);
        if (n >= gsh.totalLevels_mode2.size() || !gsh.totalLevels_mode2[n]) continue;
        GameObject& level = *gsh.totalLevels_mode2[n];
        auto* model = level.get_component<Level_Model_Destruction>();
        if (!model) continue;
        model->secObjective_mode2 = l.secondary_objectives;
        if (l.checkpoints.empty()) continue;
        GameObject* finish = level.child_count() > 0 ? level.child(level.child_count() - 1) : nullptr;
        build_chain(level, l, rings);
        if (finish) move_last(*finish);
    }
}

}  // namespace bt::build::destruction
