/*
 * Turns the dog's contact with a prop into its results. Hits come in two ways, from the physics
 * trigger and from the bite's attack trigger, and both end in on_trigger_enter. That marks the
 * prop as used, advances the level's task, may show a slogan, pays the reward and last of all
 * reports the hit. The coin counts live here while the component is enabled; this code reads the
 * stored total but does not write it.
 */
#include "game/destruction/CollisionHandler.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/store/settings_store.h"
#include "engine/tween/tween_manager.h"
#include "game/core/GameEvents.h"
#include "game/core/SoundManager_Script.h"
#include "game/core/clamped_sum.h"
#include "game/destruction/Gameplay_Script_Handler.h"
#include "game/destruction/Level_Model_Destruction.h"
#include "game/destruction/ObjectType.h"
#include "game/destruction/PropSound.h"
#include "game/destruction/SloganTables.h"
#include "sdk/animal/animal_controller.h"
#include "sdk/animal/attack_trigger.h"

BT_REFLECT(CollisionHandler) {
    t.readonly("levelCoins", &CollisionHandler::levelCoins)
        .readonly("totalCoins", &CollisionHandler::totalCoins)
        .field("Coin_Anim", &CollisionHandler::Coin_Anim)
        .field("Coin_Panel", &CollisionHandler::Coin_Panel)
        .field("Damage", &CollisionHandler::Damage);
}

// A store with no "Coins" entry starts the player at 500.
int32_t CollisionHandler::start_score() { return bt::Engine::get().store().get_int("Coins", 500); }

// Runs at every enabling, so switching the component off and on sets the level's coins back to 0
// and reads the total from the store again.
void CollisionHandler::on_enable() {
    levelCoins = 0;
    totalCoins = start_score();
    // The running total is shown from the start, so the first reward adds to what is on screen.
    if (Gameplay_Script_Handler* gsh = Gameplay_Script_Handler::gsh.get()) {
        if (gsh->Total_Coins) gsh->Total_Coins->text = std::to_string(totalCoins);
        if (gsh->Level_Coins) gsh->Level_Coins->text = std::to_string(levelCoins);
    }
    hook_bite();
}

void CollisionHandler::update() {
    // Tries again each frame until the bite exists, then stops at the flag.
    if (!bite_hooked_) hook_bite();  // the controller makes its bite when it wakes
}

// Leaves the flag unset whenever the controller, its bite or the attack trigger is not there yet,
// so that update comes back to it.
void CollisionHandler::hook_bite() {
    auto* controller = game_object().get_component<bt::AnimalController>();
    if (!controller || !controller->bite) return;
    auto* teeth = controller->bite->get_component<bt::AttackTrigger>();
    if (!teeth) return;
    // The callback is held by the attack trigger, which may outlast this component; the Ref lets
    // it notice that and do nothing.
    teeth->on_hit = [self = bt::Ref<CollisionHandler>(this)](bt::Transform& hit) {
        if (self) self->bitten(hit);
    };
    bite_hooked_ = true;
}

void CollisionHandler::bitten(bt::Transform& hit) {
    // This call comes from the attack trigger's callback, so the component has to check for itself
    // that it is switched on.
    if (!is_active_and_enabled()) return;
    if (auto* collider = hit.game_object().get_component<bt::Collider>()) on_trigger_enter(*collider);
}

void CollisionHandler::on_trigger_enter(bt::Collider& other) {
    ObjectType* hit = other.game_object().get_component<ObjectType>();
    // Bite and body can both touch the same prop, and more than once; the flag lets only the first
    // contact count. It is set before anything else happens, and also covers props without a
    // reward, whose collider stays enabled.
    if (!hit || hit->isTriggered) return;
    hit->isTriggered = true;
    // Comes before report, which reads the task's count for the news.
    if (Level_Model_Destruction::instance) Level_Model_Destruction::instance->ExecuteTask(hit->task_Type);

    bt::SettingsStore& store = bt::Engine::get().store();
    // The two slogan tables are checked independently, each against its own selected level, which
    // is 1 when none is stored.
    if (first_slogan_table_lists(store.get_int("Selected_level_mode2", 1), hit->task_Type) &&
        Gameplay_Script_Handler::gsh)
        Gameplay_Script_Handler::gsh->Show_Slogn();
    if (second_slogan_table_lists(store.get_int("Selected_level_mode3", 1), hit->task_Type) &&
        Gameplay_Script_Handler::gsh)
        Gameplay_Script_Handler::gsh->Show_Slogn();

    if (hit->Reward >= 1) pay(*hit, other);
    report(*hit);
}

// Describes the hit for listeners. With no level running, or no task of this type in it, counted
// stays false and the task fields keep their defaults.
void CollisionHandler::report(const ObjectType& hit) const {
    GameEvents::PropHit news;
    news.type = hit.task_Type;
    news.reward = hit.Reward;
    if (Level_Model_Destruction* level = Level_Model_Destruction::instance.get()) {
        for (const Task_Model& task : level->Tasks) {
            if (task.taskType != hit.task_Type) continue;
            news.counted = true;
            news.task = task.objectiveText;
            news.done = task.currentTask;
            news.target = task.Target;
            // Only the first task of the type is reported.
            break;
        }
    }
    GameEvents::tell(news);
}

// Called only for a reward of 1 or more. Adds the coins, updates the texts, plays the prop's
// sound, then takes the prop out of play.
void CollisionHandler::pay(ObjectType& hit, bt::Collider& collider) {
    // Widened to 64 bits before adding, so the sum itself cannot overflow: 2147483640 + 50 is held
    // at 2147483647.
    levelCoins = clamped_sum(int64_t{levelCoins} + hit.Reward);
    totalCoins = clamped_sum(int64_t{totalCoins} + hit.Reward);
    bt::Engine& engine = bt::Engine::get();
    if (Coin_Anim) engine.instantiate(*Coin_Anim, Coin_Panel.get()).set_active(true);
    if (Gameplay_Script_Handler* gsh = Gameplay_Script_Handler::gsh.get()) {
        if (gsh->Total_Coins) gsh->Total_Coins->text = std::to_string(totalCoins);
        if (gsh->Level_Coins) gsh->Level_Coins->text = std::to_string(levelCoins);
    }
    bt::GameObject& object = hit.game_object();
    if (auto* sound = object.get_component<bt::AudioSource>()) {
        const SoundEffect& effect = SoundManager_Script::effect(prop_sound(hit.task_Type));
        // The clip is also null when the sounds have no effect of that name, and the source then
        // plays what it already holds.
        if (effect.clip) effect.play(*sound);
        else sound->play();  // no service: whatever the scene gave the object
    }
    // Ends further contacts with the prop. A CheckpointRing that has this collider as its trigger
    // reads the disabled state as spent and starts to vanish.
    collider.set_enabled(false);

    // The object's look goes half a second later, in real time so it also breaks behind a pause.
    if (object.child_count() == 0) return;
    auto* tweens = engine.service<bt::TweenManager>();
    if (!tweens) {
        // Logged once for each component, not at every hit.
        if (!warned_no_tweens_) bt::log("CollisionHandler: no tween service; hit objects keep their look");
        warned_no_tweens_ = true;
        return;
    }
    // The first child is taken as the look, so it must stay first in the prop; other children
    // remain visible. Held as a Ref because the prop may be destroyed within the half second, for
    // example by a scene change.
    bt::Ref<bt::GameObject> look(object.child(0));
    tweens->delayed_call(0.5f, [look] {
        if (look) look->set_active(false);
    }).set_target(bt::Ref<bt::Object>(&object));
}
