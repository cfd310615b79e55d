// The running quest: its target map, the day lighting, the HUD's target display and the
// counting of what the actors report.
#include "game/quest/Quest.h"

#include <string>

#include "engine/core/log.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/AnimalType.h"
#include "game/quest/GamePlayUIHandler.h"
#include "game/quest/QuestManager.h"

namespace {
// "Wolf=2 Fox=-1": the remaining count of every listed kind, in the kinds' order.
std::string describe_targets(const Quest& q) {
    // The text is rebuilt from the map at each call, and an empty map gives an empty string.
    std::string out;
    for (const auto& [kind, left] : q.targets) {
        if (!out.empty()) out += ' ';
        out += animals_name(kind);
        out += '=';
        out += std::to_string(left);
    }
    return out;
}

void show(const bt::Ref<bt::GameObject>& object, bool on) {
    if (object) object->set_active(on);
}

// Switches the Light component and leaves the object active, unlike show(), so anything else on
// the object keeps running.
void light_on(const bt::Ref<bt::GameObject>& object, bool on) {
    if (!object) return;
    if (bt::Light* light = object->get_component<bt::Light>()) light->set_enabled(on);
}

// Takes a plain pointer so that a slot's child can be passed straight in; a null object or one
// without a Text is passed over.
void set_text(bt::GameObject* object, int32_t value) {
    if (!object) return;
    if (bt::Text* text = object->get_component<bt::Text>()) text->text = std::to_string(value);
}
}  // namespace

BT_REFLECT(Quest) {
    t.field("objectiveText", &Quest::objectiveText)
        .field("currentTargetAchieved", &Quest::currentTargetAchieved)
        .field("questTargets", &Quest::questTargets)
        .computed<std::string>("targets", [](const Quest& q) { return describe_targets(q); })
        .field("target", &Quest::target)
        .op("Set_target_UI", &Quest::Set_target_UI);
}

void Quest::on_enable() {
    // Emptied first because emplace keeps an existing key: on a second enabling, the worn-down
    // counts of the last run would otherwise win over the template's.
    targets.clear();
    for (const QuestTarget& entry : questTargets) {
        // One entry per kind: a second entry of a kind is a mistake in the template.
        if (!targets.emplace(entry.animalType, entry.targetCount).second)
            bt::log("Quest: ", game_object().name(), " lists ", animals_name(entry.animalType),
                    " twice; the second entry is ignored");
    }
    start_routine(lighting());
    // Summed over the map and not the list, so an ignored second entry adds nothing: Wolf 2, Fox 3
    // and a second Wolf 4 give a target of 5.
    int64_t sum = 0;
    for (const auto& [kind, count] : targets) sum += count;
    target = static_cast<int32_t>(sum);
    bt::log(target, "count of animals");
    // Must be reset before Set_target_UI, which prints it.
    currentTargetAchieved = 0;
    Set_target_UI();
}

bt::Routine Quest::lighting() {
    co_await bt::wait_seconds(0);
    // The HUD is looked up after the wait, so a HUD that is missing when the routine resumes just
    // leaves the lighting as it was.
    GamePlayUIHandler* hud = GamePlayUIHandler::GPH.get();
    if (!hud) co_return;
    if (bt::RenderSettings* render = bt::RenderSettings::current(); render && hud->Day_Skybox)
        render->skybox = hud->Day_Skybox;
    show(hud->Rain_thunderstorm, false);
    // Point lights are hidden as whole objects, while the four directional lights keep their
    // objects and have their Light switched.
    for (const auto& light : hud->Pointlights) show(light, false);
    light_on(hud->Directional_light_Sunny, true);
    light_on(hud->Directional_light_Night, false);
    light_on(hud->Directional_light_evening, false);
    light_on(hud->Directional_light_raining, false);
}

// Redraws the totals and the slots from the current state, so it can be called at any time. The
// two halves are independent: without a manager the totals are still updated.
void Quest::Set_target_UI() {
    if (GamePlayUIHandler* hud = GamePlayUIHandler::GPH.get()) {
        if (hud->Total_AnimalsEnemy) hud->Total_AnimalsEnemy->text = std::to_string(target);
        if (hud->Animals_Remaining) hud->Animals_Remaining->text = std::to_string(currentTargetAchieved);
    }
    QuestManager* manager = QuestManager::instance.get();
    if (!manager) return;
    for (std::size_t i = 0; i < manager->Enemy_info.size(); ++i) {
        bt::GameObject* slot = manager->Enemy_info[i].get();
        if (!slot) continue;
        // With a kind listed twice the map is shorter than the list; slot i still pairs with entry i.
        if (i >= targets.size() || i >= questTargets.size()) {
            slot->set_active(false);
            continue;
        }
        // Icon and asked-for count come from the list entry, which stays as the template gave it;
        // the map supplies what is left.
        const QuestTarget& entry = questTargets[i];
        if (bt::Image* icon = slot->get_component<bt::Image>()) icon->sprite = entry.targetIcon;
        if (slot->child_count() < 3)
            bt::log("Quest: target slot ", slot->name(), " has ", slot->child_count(),
                    " children, not 3; its numbers are not shown");
        set_text(slot->child(0), entry.targetCount);
        const auto left = targets.find(entry.animalType);
        // Asked for 3 with 1 left shows 2. Once the remainder has dropped to -1 it shows 4, more
        // than was asked for. The subtraction is done in 64 bits because taking away a negative
        // remainder can pass the 32-bit limit.
        const int64_t achieved = int64_t{entry.targetCount} - (left == targets.end() ? 0 : left->second);
        if (slot->child_count() >= 3) set_text(slot->child(2), static_cast<int32_t>(achieved));
        slot->set_active(true);
    }
}

// An actor without an AnimalType, or of a kind the quest does not list, changes neither the map
// nor the count.
void Quest::OnTargetAchieved(bt::GameObject& animalKilled) {
    bt::log("Target killed");
    const AnimalType* type = animalKilled.get_component<AnimalType>();
    if (!type) return;
    auto it = targets.find(type->Animtype);
    if (it == targets.end()) return;
    --it->second;
    bt::log("KILL : ", it->second);
    ++currentTargetAchieved;
    // Refreshed before the completion test, because OnQuestCompleted hands this quest to
    // bt::destroy. That call therefore comes last, and nothing after it may use the quest's
    // members.
    Set_target_UI();
    if (currentTargetAchieved < target) return;
    QuestManager* manager = QuestManager::instance.get();
    if (!manager) return;
    // Only the running quest ends the chain's quest; a stray copy must not complete another.
    if (manager->currentQuest.get() != this) {
        bt::log("Quest: ", game_object().name(), " is not the running quest; its completion is dropped");
        return;
    }
    manager->OnQuestCompleted();
}
