// A small quest scene for the fighting tests: an 80 m floor baked into the navigation mesh,
// the HUD with its shooter and enemy panels and two reward templates, a quest manager running
// a quest that asks for humans and wolves, and a dog tagged "Player" with stats and a damage
// receiver. Each test adds its enemies through `extra`, built with the scene.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/image.h"
#include "game/core/AnimalType.h"
#include "game/quest/Quest.h"
#include "sdk/animal/animal_stats.h"
#include "sdk/animal/damage_receiver.h"
#include "quest_fixture.h"

namespace fights_test {

// A trigger box at `at`.
inline bt::GameObject& volume(bt::Scene& s, const char* name, glm::vec3 at, glm::vec3 size) {
    bt::GameObject& o = s.create_object(name);
    o.transform().set_position(at);
    auto& box = o.add_component<bt::BoxCollider>();
    box.is_trigger = true;
    box.size = size;
    return o;
}

class FightsTest : public quest_test::QuestFixture {
protected:
    static constexpr double kStep = 0.02;  // one frame, one physics step

    std::function<void(bt::Scene&)> extra;  // the test's own part of the scene

    bool with_navigation() const override { return true; }

    void SetUp() override {
        bt::Random::seed(11);
        QuestFixture::SetUp();
    }

    void start() { start_quest_scene(0, kStep); }
    void steps(int n) { engine.run_frames(n, kStep); }
    void seconds(double s) { steps(static_cast<int>(s / kStep + 0.5)); }

    GamePlayUIHandler& hud() { return *GamePlayUIHandler::GPH; }
    bt::GameObject& dog() { return find("/Dog"); }
    bt::AnimalStats& dog_stats() { return *dog().get_component<bt::AnimalStats>(); }
    bt::Image& shooter_bar() { return *hud().Shooter_Health->child(0)->get_component<bt::Image>(); }
    // The running quest's count and what it still asks for of a kind; -100 when no quest runs.
    int32_t counted() {
        Quest* q = running_quest();
        return q ? q->currentTargetAchieved : -100;
    }
    int32_t left(Animals kind) {
        Quest* q = running_quest();
        return q && q->targets.count(kind) ? q->targets.at(kind) : -100;
    }
    Quest* running_quest() {
        Quest* q = QuestManager::instance ? QuestManager::instance->currentQuest.get() : nullptr;
        EXPECT_NE(q, nullptr) << "no quest is running";
        return q;
    }

    // Copies of the reward templates in the scene (the templates themselves excluded).
    int rewards() {
        int n = 0;
        for (const char* name : {"RewardA", "RewardB"}) n += count_roots(name);
        return n;
    }
    bt::GameObject* first_reward() {
        bt::GameObject* found = nullptr;
        engine.for_each_object([&](bt::GameObject& o) {
            if (!o.parent() && (o.name() == "RewardA" || o.name() == "RewardB")) {
                found = &o;
                return false;
            }
            return true;
        });
        return found;
    }
    int count_roots(std::string_view name) {
        int n = 0;
        engine.for_each_object([&](bt::GameObject& o) {
            n += !o.parent() && o.name() == name;
            return true;
        });
        return n;
    }

private:
    static bt::GameObject& child(bt::GameObject& parent, const char* name, bool active = true) {
        bt::GameObject& o = parent.create_child(name);
        o.set_active(active);
        return o;
    }

    void build(bt::Scene& s) override {
        bt::GameObject& ground = s.create_object("Ground");
        ground.transform().set_position({0, -0.5f, 0});
        ground.add_component<bt::BoxCollider>().size = {80, 1, 80};

        bt::GameObject& hud_object = s.create_object("Hud");
        auto& h = hud_object.add_component<GamePlayUIHandler>();
        bt::GameObject& shooter = child(hud_object, "ShooterHealth", false);
        child(shooter, "Bar").add_component<bt::Image>().image_type = bt::ImageType::Filled;
        h.Shooter_Health = &shooter;
        bt::GameObject& enemy = child(hud_object, "EnemyHealth", false);
        h.EnemyHealthBar = &child(enemy, "Bar").add_component<bt::Image>();
        child(enemy, "Icon").add_component<bt::Image>().sprite = "none";
        h.EnemyHealth = &enemy;
        h.hornPanel = &child(hud_object, "HornPanel", false);
        // Reward templates, hidden like every template of the scene.
        for (const char* name : {"RewardA", "RewardB"}) h.RewardOnDeath.emplace_back(&child(hud_object, name, false));

        bt::GameObject& dog_object = s.create_object("Dog");
        dog_object.set_tag("Player");
        dog_object.transform().set_position({0, 0.5f, -30});
        dog_object.add_component<bt::SphereCollider>().radius = 0.5f;
        dog_object.add_component<bt::Rigidbody>().set_kinematic(true);
        dog_object.add_component<bt::AnimalStats>();
        dog_object.add_component<bt::DamageReceiver>();

        bt::GameObject& manager_object = s.create_object("Quests");
        bt::GameObject& hunt = child(manager_object, "HuntQuest", false);
        auto& q = hunt.add_component<Quest>();
        q.objectiveText = "Stop the hunters";
        for (Animals kind : {Animals::Human, Animals::Wolf}) {
            QuestTarget t;
            t.animalType = kind;
            t.targetCount = 5;
            q.questTargets.push_back(t);
        }
        auto& manager = manager_object.add_component<QuestManager>();
        manager.quests.emplace_back(&q);
        manager.player = &dog_object;
        manager.playerstartPosition = &child(manager_object, "StartPlace", false);

        if (extra) extra(s);
    }
};

}  // namespace fights_test
