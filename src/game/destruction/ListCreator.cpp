/*
 * Builds the HUD rows when a level announces its tasks. The subscription lasts from on_enable to
 * on_disable, and ShowObjectives does the work: it copies the template once per task, places the
 * copy, writes the text and links the row back to the task. From then on Task_Model::SetUI updates
 * the row directly, without passing through here.
 */
#include "game/destruction/ListCreator.h"

#include "engine/ui/rect_transform.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/destruction/EventManager.h"
#include "game/destruction/Objective.h"
#include "game/destruction/Task_Model.h"

BT_REFLECT(ListCreator) {
    t.field("SpawnPoint", &ListCreator::SpawnPoint)
        .field("item", &ListCreator::item)
        .field("content", &ListCreator::content)
        .field("numberOfItems", &ListCreator::numberOfItems);
}

void ListCreator::on_enable() {
    // The lambda holds a bare this, so on_disable has to remove it before the component goes away.
    EventManager::add_onObjectiveInitialized(*this, [this](const std::vector<Task_Model*>& objectives) {
        ShowObjectives(objectives);
    });
}

void ListCreator::on_disable() { EventManager::remove_onObjectiveInitialized(*this); }

void ListCreator::ShowObjectives(const std::vector<Task_Model*>& objectives) {
    const auto n = static_cast<int32_t>(objectives.size());
    numberOfItems = n;
    // Three tasks give a height of 3 * 134 = 402. This is set even if the template check below
    // ends the call.
    if (content) content->size_delta = glm::vec2(0.0f, static_cast<float>(n) * kRowHeight);
    if (!item || !SpawnPoint) {
        bt::log("ListCreator: ", game_object().name(), " has no ", item ? "SpawnPoint" : "item",
                "; the task list shows no rows");
        return;
    }
    bt::Transform& spawn = SpawnPoint->transform();
    const float z = spawn.position().z;
    for (int32_t i = 0; i < n; ++i) {
        Task_Model* task = objectives[static_cast<std::size_t>(i)];
        // A null entry leaves its slot empty, since the place comes from i and not from the rows
        // built.
        if (!task) continue;
        bt::GameObject& row = bt::Engine::get().instantiate(*item, SpawnPoint.get());
        // Rows run downwards: y is 0, -134, -268 and so on.
        const glm::vec3 place(0.0f, -kRowHeight * static_cast<float>(i), z);
        row.transform().set_local_position(place);
        row.transform().set_local_rotation(spawn.rotation());
        // A UI row is laid out by its rect: it steps down from where the template sits.
        if (auto* rect = row.get_component<bt::RectTransform>()) {
            const auto* laid = item->get_component<bt::RectTransform>();
            // With a template at y -20, the third row lands at -20 - 268 = -288.
            rect->anchored_position3 = (laid ? laid->anchored_position3 : glm::vec3(0.0f)) + glm::vec3(0, place.y, 0);
        }
        row.set_active(true);
        Objective* objective = row.get_component_in_children<Objective>(true);
        if (!objective) {
            bt::log("ListCreator: the row template ", item->name(), " carries no Objective");
            continue;
        }
        if (objective->objectiveText) objective->objectiveText->text = task->objectiveText;
        // The link must come before SetUI, which does nothing for a task without a row.
        task->objective = bt::Ref<Objective>(objective);
        task->SetUI();
    }
}
