/*
 * Turns the level's open tasks into one ordered route for the dog's bt::AnimalAutopilot.
 * TaskTargets::open_props supplies the candidates, wanted_props cuts them down to the number each
 * task lacks, and walk_to_tasks orders them and hands them over. The plan is worked out once per
 * call and not revised here as props break.
 */
#include "game/destruction/TaskAutopilot.h"

#include <map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/destruction/Level_Model_Destruction.h"
#include "game/destruction/ObjectType.h"
#include "game/destruction/TaskTargets.h"
#include "sdk/animal/animal_autopilot.h"

BT_REFLECT(TaskAutopilot) {
    t.field("run", &TaskAutopilot::run).readonly("planned", &TaskAutopilot::planned).op("walk_to_tasks", &TaskAutopilot::walk_to_tasks);
}

namespace {
// The props still wanted: as many fresh ones of each open task's kind as it lacks.
std::vector<bt::GameObject*> wanted_props(const Level_Model_Destruction& level) {
    std::map<Task_Type, int32_t> missing;
    // try_emplace keeps the first task of a kind, the one ExecuteTask counts for. A Target of 10
    // with 7 hits leaves 3 missing.
    for (const Task_Model& task : level.Tasks) missing.try_emplace(task.taskType, task.Target - task.currentTask);
    std::vector<bt::GameObject*> out;
    for (ObjectType* prop : TaskTargets::open_props(level))
        if (int32_t& left = missing[prop->task_Type]; left > 0) {
            // Props are taken in the level's order, not by distance: with 3 missing and 8 open,
            // the first 3 are used.
            --left;
            out.push_back(&prop->game_object());
        }
    return out;
}
}  // namespace

void TaskAutopilot::walk_to_tasks() {
    Level_Model_Destruction* level = Level_Model_Destruction::instance.get();
    if (!level) {
        bt::log("TaskAutopilot: no level is being played");
        return;
    }
    std::vector<bt::GameObject*> props = wanted_props(*level);
    // Nearest first, from wherever the last stop was.
    std::vector<bt::Ref<bt::GameObject>> route;
    glm::vec3 at = transform().position();
    while (!props.empty()) {
        std::size_t best = 0;
        float best_d = 1e30f;
        for (std::size_t i = 0; i < props.size(); ++i) {
            glm::vec3 d = props[i]->transform().position() - at;
            // Squared distance along the ground is enough for comparing, and height is ignored.
            float dist = d.x * d.x + d.z * d.z;
            if (dist < best_d) best_d = dist, best = i;
        }
        // The next search starts from this stop. Picking the nearest each time is simple but does
        // not promise the shortest total walk.
        at = props[best]->transform().position();
        route.emplace_back(props[best]);
        props.erase(props.begin() + static_cast<std::ptrdiff_t>(best));
    }
    // Set before the empty check, so it reads 0 when nothing is left to do.
    planned = static_cast<int32_t>(route.size());
    if (route.empty()) {
        bt::log("TaskAutopilot: every task is done; nothing to walk to");
        return;
    }
    auto* pilot = game_object().get_component<bt::AnimalAutopilot>();
    // Added on the first plan if the dog has none; later calls find and reuse it.
    if (!pilot) pilot = &game_object().add_component<bt::AnimalAutopilot>();
    pilot->run = run;
    pilot->set_targets(route);
    bt::log("TaskAutopilot: walking to ", planned, " props");
}
