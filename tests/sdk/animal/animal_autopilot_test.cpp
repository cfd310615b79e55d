// The autopilot walking the dog over a baked navigation mesh: round a wall to targets in
// order, skipping those that are hidden or gone, stopping at solid ones it touches.
#include <gtest/gtest.h>

#include <cmath>

#include "animal_world.h"
#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh_service.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "sdk/animal/animal_autopilot.h"

namespace bt::test {
namespace {

// A 10 m wall, 1 m thick, across the middle of the ground at x = 0; the dog starts west of
// it facing east; Target_A lies east of the wall, Target_B back west (round the wall again).
class Autopilot : public AnimalWorld {
protected:
    NavMeshService& nav = engine.add_service<NavMeshService>();
    AnimalAutopilot* pilot = nullptr;

    void SetUp() override {
        AnimalWorld::SetUp();
        load([](Scene& s) {
            GameObject& wall = s.create_object("Wall");
            wall.transform().set_position({0, 1, 0});
            wall.add_component<BoxCollider>().size = {1, 2, 10};
            for (auto [name, at] : {std::pair{"Target_A", glm::vec3(5, 0, 0)}, std::pair{"Target_B", glm::vec3(-4, 0, 3)},
                                    std::pair{"Target_Hidden", glm::vec3(5, 0, 8)}})
                s.create_object(name).transform().set_position(at);
        });
        ASSERT_TRUE(nav.has_mesh());
        spawn_dog({-5, 0.02f, 0}, 90);
        pilot = &dog->add_component<AnimalAutopilot>();
    }
    GameObject& object(const char* name) { return *engine.find_path(std::string("/") + name); }

    // Steps until the pilot is done (at most `seconds`), checking every step that the dog was
    // walked, not carried: never through the wall, never faster than it can run.
    void walk(float seconds) {
        glm::vec3 last = dog->transform().position();
        for (int i = 0; i < seconds * 50 && !pilot->finished(); ++i) {
            steps(1);
            const glm::vec3 p = dog->transform().position();
            ASSERT_FALSE(std::abs(p.x) < 0.5f + 0.2f && std::abs(p.z) < 5.0f + 0.2f)
                << "inside the wall at " << p.x << ", " << p.z;
            ASSERT_LE(glm::length(glm::vec2(p.x - last.x, p.z - last.z)), controller->run_speed * 0.02f * 1.2f)
                << "moved faster than it runs at step " << i;
            last = p;
        }
    }
};

TEST_F(Autopilot, WalksRoundWallToTargetsAndSkipsAHiddenOne) {
    object("Target_Hidden").set_active(false);
    std::vector<std::pair<std::string, float>> reached;  // name, distance when reached
    pilot->on_reached = [&](const AutopilotTarget& t) {
        const glm::vec3 d = dog->transform().position() - t.position();
        reached.emplace_back(t.name, std::hypot(d.x, d.z));
    };
    pilot->add_target(object("Target_A"));
    pilot->add_target(object("Target_Hidden"));
    pilot->add_target(object("Target_B"));
    ASSERT_EQ(pilot->current_target()->name, "Target_A");

    bool drove = false;
    for (int i = 0; i < 50; ++i) {
        steps(1);
        drove = drove || controller->input().y > 0.5f;
    }
    EXPECT_TRUE(drove) << "walks by the controller's input";
    walk(40);

    ASSERT_TRUE(pilot->finished());
    EXPECT_TRUE(pilot->arrived());
    EXPECT_EQ(lines_starting("Autopilot:"),
              (std::vector<std::string>{"Autopilot: reached Target_A", "Autopilot: skipped Target_Hidden",
                                        "Autopilot: reached Target_B"}));
    ASSERT_EQ(reached.size(), 2u);
    for (const auto& [name, distance] : reached) EXPECT_LE(distance, pilot->arrival_distance) << name;
    EXPECT_EQ(pilot->reached_count(), 2);
    EXPECT_EQ(pilot->skipped_count(), 1);
    EXPECT_EQ(pilot->current_target(), nullptr);
    EXPECT_EQ(controller->input(), glm::vec2(0.0f)) << "stops when done";
    steps(25);
    const glm::vec3 p = dog->transform().position();
    EXPECT_LT(std::hypot(p.x + 4, p.z - 3), 1.0f) << "stays at the last target";
}

TEST_F(Autopilot, ATargetThatGoesAwayOnTheWayIsSkipped) {
    for (bool destroy_it : {false, true}) {
        SCOPED_TRACE(destroy_it ? "destroyed" : "hidden");
        Log::clear_capture();
        dog->get_component<Rigidbody>()->move_to({-5, 0.02f, 0});
        GameObject& a = engine.create_object("Target_A2");
        a.transform().set_position({5, 0, 0});
        pilot->add_target(a);
        pilot->add_target(object("Target_B"));
        steps(50);
        ASSERT_FALSE(pilot->finished());
        if (destroy_it)
            bt::destroy(a);
        else
            a.set_active(false);
        walk(30);
        ASSERT_TRUE(pilot->finished());
        EXPECT_EQ(lines_starting("Autopilot:"),
                  (std::vector<std::string>{"Autopilot: skipped Target_A2", "Autopilot: reached Target_B"}));
        pilot->clear_targets();
    }
}

TEST_F(Autopilot, StopsAtASolidTargetItTouches) {
    // A crate on the mesh's hole: the path ends short of it, the last steps go into it.
    GameObject& crate = box("Crate", {5, 0.5f, 0}, {1, 1, 1});
    std::string error;
    std::vector<glm::vec3> tris;
    for (Collider* c : {crate.get_component<Collider>(), object("Wall").get_component<Collider>(),
                        object("Ground").get_component<Collider>()})
        c->world_triangles(tris);
    ASSERT_TRUE(nav.bake(tris, error)) << error;
    pilot->arrival_distance = 0.3f;  // nearer than the dog's capsule can get to its centre
    pilot->set_target(crate);
    walk(30);
    ASSERT_TRUE(pilot->finished());
    EXPECT_TRUE(pilot->arrived());
    EXPECT_EQ(lines_starting("Autopilot:"), std::vector<std::string>{"Autopilot: reached Crate"});
    const glm::vec3 p = dog->transform().position();
    EXPECT_LT(std::hypot(p.x - 5, p.z), 0.5f + 0.32f + 0.6f) << "right at the crate";
}

TEST_F(Autopilot, WithoutAMeshWalksStraightAndSaysSo) {
    nav.clear();
    pilot->add_point({-5, 0, 4}, "gate");
    walk(10);
    ASSERT_TRUE(pilot->finished());
    EXPECT_EQ(lines_starting("Autopilot:"),
              (std::vector<std::string>{"Autopilot: no navigation path to gate; walking straight at it",
                                        "Autopilot: reached gate"}));
}

}  // namespace
}  // namespace bt::test
