/*
 * Repeated Shoot calls become timed bursts. A call must pass three gates: a positive FireRate, a
 * dog with health left, and a game time later than NextTimeToFire. It then counts the shot, sets
 * the next allowed time and plays the sound and the muzzle flash. fireCount runs on across bursts,
 * and its remainder by the burst length decides between the short wait and the reload pause.
 */
#include "game/actors/GunScript.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/tween/tween_manager.h"
#include "game/quest/QuestManager.h"
#include "sdk/animal/animal_stats.h"

BT_REFLECT(GunScript) {
    t.field("MuzzleFlash", &GunScript::MuzzleFlash)
        .field("FireRate", &GunScript::FireRate)
        .field("NextTimeToFire", &GunScript::NextTimeToFire)
        .computed<std::string>("FireSound", [](const GunScript& g) { return g.FireSound ? g.FireSound->name() : ""; })
        .field("GunPlay", &GunScript::GunPlay)
        .field("reloadAnimationClip", &GunScript::reloadAnimationClip)
        .field("fireCount", &GunScript::fireCount)
        .field("continuousFireCount", &GunScript::continuousFireCount)
        .field("animator", &GunScript::animator)
        .op("Shoot", &GunScript::Shoot);
}

void GunScript::start() {
    GunPlay = game_object().get_component<bt::AudioSource>();
    if (GunPlay) GunPlay->clip = FireSound;
    fireCount = 0;
    continuousFireCount = bt::Random::range(4, 6);
    animator = game_object().get_component<bt::Animator>();
}

// An unknown dog, or one without a health stat, counts as unhurtable, so the gun holds its fire.
bool GunScript::dog_can_be_hurt() const {
    QuestManager* manager = QuestManager::instance.get();
    bt::GameObject* dog = manager ? manager->player.get() : nullptr;
    if (!dog) return false;
    const bt::AnimalStats* stats = dog->get_component<bt::AnimalStats>();
    if (!stats || !stats->has(bt::AnimalStats::kHealth)) return false;
    return stats->stats[bt::AnimalStats::kHealth].value > 0;
}

void GunScript::Shoot() {
    // The negated test catches NaN as well as zero and negative rates, which would spoil the wait
    // computed from 1 / FireRate. The flag limits the log to one line, as Shoot may be called on
    // every physics step.
    if (!(FireRate > 0)) {
        if (!told_bad_rate_)
            bt::log("GunScript: ", game_object().name(), " has FireRate ", FireRate, "; it must be above 0, so it does not fire");
        told_bad_rate_ = true;
        return;
    }
    if (!dog_can_be_hurt()) return;
    const float now = static_cast<float>(bt::game_time().time());
    if (!(now > NextTimeToFire)) return;

    ++fireCount;
    if (animator) animator->set_bool("Reload", false);
    // A burst length of 0 or less would never end a burst; treat it as one shot per burst.
    const int32_t burst = continuousFireCount > 0 ? continuousFireCount : 1;
    // With a burst of 4 and FireRate 15, shots 1 to 3 each set a wait of about 0.067 s; shot 4
    // leaves remainder 0 and waits for reloadAnimationClip instead.
    if (fireCount % burst != 0) {
        NextTimeToFire = now + 1.0f / FireRate;
    } else {
        NextTimeToFire = now + reloadAnimationClip;
        if (bt::TweenManager* tweens = bt::Engine::get().service<bt::TweenManager>()) {
            // The callback holds its own reference and tests it when it runs, because the animator
            // may be gone by then.
            bt::Ref<bt::Animator> pose = animator;
            tweens->delayed_call(kReloadPoseDelay, [pose] {
                     if (pose) pose->set_bool("Reload", true);
                 }).set_target(bt::Ref<bt::Object>(this));
        }
    }

    if (GunPlay) {
        GunPlay->set_pitch(bt::Random::range(0.75f, 2.25f));
        GunPlay->play();
    }
    if (MuzzleFlash) {
        QuestManager* manager = QuestManager::instance.get();
        if (bt::GameObject* dog = manager ? manager->player.get() : nullptr)
            MuzzleFlash->transform().look_at(dog->transform().position() + glm::vec3(0, kAimHeight, 0));
        MuzzleFlash->play();
    }
}
