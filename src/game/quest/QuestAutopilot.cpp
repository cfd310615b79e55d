/*
 * Plays quests by deciding at each physics step what the dog should do next, while the
 * AnimalAutopilot on the same object does the walking. fixed_update keeps the current target as
 * long as wanted() accepts it and otherwise takes the nearest one from pick_target(); work_on()
 * then bites, presses the tongue button or pushes into the target. What is still wanted is read
 * from the running quest's target map, so progress counted elsewhere redirects the dog at the next
 * step. A held collectable is dropped before any target is considered.
 */
#include "game/quest/QuestAutopilot.h"

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "game/actors/FootBallTriger.h"
#include "game/core/AnimalType.h"
#include "game/quest/GamePlayUIHandler.h"
#include "game/quest/QuestManager.h"
#include "game/quest/QuestTargets.h"
#include "sdk/animal/animal_autopilot.h"
#include "sdk/animal/animal_controller.h"

BT_REFLECT(QuestAutopilot) {
    t.field("run", &QuestAutopilot::run)
        .readonly("playing", &QuestAutopilot::playing)
        .readonly("heading_for", &QuestAutopilot::heading_for)
        .op("play_quests", &QuestAutopilot::play_quests)
        .op("play_quest", &QuestAutopilot::play_quest)
        .op("stop", &QuestAutopilot::stop);
}

namespace {
// Height is left out, so a target on a ledge counts by its distance over the ground: (0, 5, 0) and
// (3, 0, 4) are 5 apart.
float ground_distance(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 d = a - b;
    d.y = 0;
    return glm::length(d);
}
}  // namespace

// Needs no running quest: until one exists wanted() refuses every actor and the dog has no target.
void QuestAutopilot::play_quests() {
    playing = true;
    one_quest_ = false;
    bt::log("QuestAutopilot: playing the quests");
}

void QuestAutopilot::play_quest() {
    Quest* quest = QuestManager::instance ? QuestManager::instance->currentQuest.get() : nullptr;
    if (!quest) {
        bt::log("QuestAutopilot: no quest is running");
        return;
    }
    playing = true;
    one_quest_ = true;
    // This reference is how the end is noticed: fixed_update stops once it no longer holds a
    // quest.
    quest_ = bt::Ref<Quest>(quest);
    bt::log("QuestAutopilot: playing this quest");
}

// Leaves one_quest_ alone, since both play calls set it again, and works even if no
// AnimalAutopilot has been added yet.
void QuestAutopilot::stop() {
    playing = false;
    heading_for = {};
    if (auto* pilot = game_object().get_component<bt::AnimalAutopilot>()) pilot->clear_targets();
}

bool QuestAutopilot::wanted(const AnimalType& actor) const {
    Quest* quest = QuestManager::instance ? QuestManager::instance->currentQuest.get() : nullptr;
    if (!quest) return false;
    auto it = quest->targets.find(actor.Animtype);
    // A kind with nothing left is refused even while the quest runs: with Wolf=0 and Fox=1 the dog
    // passes wolves by and goes for a fox.
    return it != quest->targets.end() && it->second > 0 && !done_.count(&actor.game_object()) && QuestTargets::available(actor);
}

AnimalType* QuestAutopilot::pick_target() {
    AnimalType* best = nullptr;
    float best_d = 1e30f;
    const glm::vec3 at = transform().position();
    for (bt::Component* c : bt::Engine::get().find_components(AnimalType::static_type(), false)) {
        auto* actor = static_cast<AnimalType*>(c);
        if (!wanted(*actor)) continue;
        float d = ground_distance(actor->transform().position(), at);
        // The strict comparison keeps the first of two equally near actors.
        if (d < best_d) best_d = d, best = actor;
    }
    return best;
}

void QuestAutopilot::fixed_update() {
    if (!playing) return;
    // Checked before a target is chosen; otherwise the dog would go on with the next quest
    // although just one was asked for.
    if (one_quest_ && !quest_) {
        stop();
        bt::log("QuestAutopilot: the quest is over");
        return;
    }
    auto* pilot = game_object().get_component<bt::AnimalAutopilot>();
    if (!pilot) pilot = &game_object().add_component<bt::AnimalAutopilot>();
    // Copied at each step, so changing run takes effect in the middle of a walk.
    pilot->run = run;

    // Carrying something: drop it at once, which counts it.
    GamePlayUIHandler* hud = GamePlayUIHandler::GPH.get();
    // Both flags are needed: with the button not yet pressed, this call would start a carry
    // instead of ending one.
    if (hud && hud->ispickup && hud->isToungeButtonPressed) {
        hud->tougebuttonPressed();
        return;
    }

    AnimalType* current = heading_for ? heading_for->get_component<AnimalType>() : nullptr;
    // Tested again at each step, because the target may be gone, its kind may be complete or its
    // direct count may have started since the last one.
    if (!current || !wanted(*current)) {
        current = pick_target();
        heading_for = current ? bt::Ref<bt::GameObject>(&current->game_object()) : bt::Ref<bt::GameObject>();
        if (!current) {
            pilot->clear_targets();
            return;
        }
        pilot->set_target(current->game_object());
        bt::log("QuestAutopilot: heading for ", current->game_object().name());
    }
    work_on(current->game_object());
}

void QuestAutopilot::work_on(bt::GameObject& target) {
    auto* pilot = game_object().get_component<bt::AnimalAutopilot>();
    const float d = ground_distance(target.transform().position(), transform().position());

    if (auto* pickup = target.get_component<FootBallTriger>()) {
        if (pickup->directCounting) {
            // The touch starts the count, which switches the trigger off: that one is done.
            auto* box = target.get_component<bt::BoxCollider>();
            // Once it is in done_, wanted() refuses this target, so the next step picks another
            // without waiting for the count to end.
            if (box && !box->enabled()) done_.insert(&target);
        } else if (GamePlayUIHandler* hud = GamePlayUIHandler::GPH.get();
                   hud && !hud->isToungeButtonPressed && hud->toungebutton && hud->toungebutton->active_in_hierarchy()) {
            hud->tougebuttonPressed();  // the next step inside picks it up
        }
        if (pilot->finished()) pilot->set_target(target);  // keep pressing into it
        return;
    }

    // An enemy: walk up to it and bite while it is in reach; walk on when it gets away.
    if (d > kBiteReach) {
        // Renewed once the last walk has finished, so a walk under way is not restarted at each
        // step.
        if (pilot->finished()) pilot->set_target(target);
        return;
    }
    if (auto* controller = game_object().get_component<bt::AnimalController>(); controller && !controller->attacking())
        controller->attack();
    // At 1.8 m the dog bites and also moves closer; at 1.0 m it bites from where it stands.
    if (pilot->finished() && d > kCloseIn) pilot->set_target(target);
}
