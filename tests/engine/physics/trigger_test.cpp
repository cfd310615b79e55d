// Trigger reports: enter once, stay every step, leave once; contacts that end because a
// collider went away; reports to a body's object for its children's colliders.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "physics_probes.h"

namespace bt::test {
namespace {

using V = std::vector<std::string>;

class TriggerTest : public PhysicsTest {
protected:
    // A 2 m trigger cube at the origin and a ball of radius 0.25 rolling through it along +x at
    // 5 m/s (0.1 m per step), starting 3 m to the left.
    GameObject* trigger = nullptr;
    GameObject* ball_obj = nullptr;
    void SetUp() override {
        PhysicsTest::SetUp();
        trigger = &box("Trigger", {0, 0, 0}, {2, 2, 2}, true);
        ball_obj = &ball("Ball", {-3, 0, 0}, 0.25f);
        ball_obj->get_component<Rigidbody>()->set_velocity({5, 0, 0});
        record(*trigger, "T");
        record(*ball_obj, "B");
    }
    // Steps until the ball is inside the trigger (its enter reported).
    void step_until_inside() {
        for (int i = 0; i < 40 && of("B").empty(); ++i) steps(1);
        ASSERT_FALSE(of("B").empty());
        steps(3);
    }
};

TEST_F(TriggerTest, EnterOnceStayEveryStepLeaveOnceOnBothSides) {
    steps(60);  // from x = -3 to x = 3
    for (const char* side : {"T", "B"}) {
        const V events = of(side);
        ASSERT_GE(events.size(), 3u) << side;
        const std::string other = std::string(side) == "T" ? "Ball" : "Trigger";
        EXPECT_EQ(events.front(), "trigger_enter:" + other) << side;
        EXPECT_EQ(events.back(), "trigger_leave:" + other) << side;
        for (std::size_t i = 1; i + 1 < events.size(); ++i) EXPECT_EQ(events[i], "trigger_stay:" + other) << side;
        // Overlap lasts while the centre is within 1.25 of the trigger's centre: 2.5 m at 0.1 m a step.
        EXPECT_NEAR(static_cast<int>(events.size()) - 2, 25, 2) << side;
    }
    // Entered in the step that began with the ball touching the face (its centre 1.25 from
    // the trigger's centre, less than one 0.1 m step early); the report comes after that step.
    const auto& at = ball_obj->get_component<Recorder>()->positions_at_enter;
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0].x, -1.25f + 0.1f + 0.04f, 0.06f);
    // Within a step the earlier-registered collider (the trigger) hears first.
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[0], "T:trigger_enter:Ball");
    EXPECT_EQ(journal[1], "B:trigger_enter:Trigger");
    // Nothing solid happened.
    EXPECT_EQ(ball_obj->get_component<Recorder>()->count("collision_enter"), 0);
    EXPECT_NEAR(ball_obj->transform().position().x, 3.0f, 1e-3f) << "a trigger does not push";
}

enum class Ending { DisableCollider, DeactivateObject, DestroyObject };

class TriggerEndingTest : public TriggerTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(TriggerEndingTest, OtherSideHearsOnlyALeaveAtOnce) {
    step_until_inside();
    journal.clear();
    switch (GetParam()) {
        case Ending::DisableCollider:
            trigger->get_component<BoxCollider>()->set_enabled(false);
            EXPECT_EQ(of("B"), V{"trigger_leave:Trigger"}) << "leave is told when the collider goes";
            break;
        case Ending::DeactivateObject:
            trigger->set_active(false);
            EXPECT_EQ(of("B"), V{"trigger_leave:Trigger"}) << "leave is told when the object goes";
            break;
        case Ending::DestroyObject:
            bt::destroy(*trigger);
            EXPECT_TRUE(of("B").empty()) << "destroy waits for the end of the frame";
            engine.step(0.0);  // end of frame, no physics step
            EXPECT_EQ(of("B"), V{"trigger_leave:Trigger"});
            break;
    }
    EXPECT_TRUE(of("T").empty()) << "the collider that went away reports nothing";
    steps(5);
    EXPECT_EQ(of("B"), V{"trigger_leave:Trigger"}) << "no stays after the contact ended";
    EXPECT_EQ(physics.collider_count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Endings, TriggerEndingTest,
                         ::testing::Values(Ending::DisableCollider, Ending::DeactivateObject, Ending::DestroyObject));

TEST_F(TriggerTest, ReenabledColliderEntersAgain) {
    step_until_inside();
    auto* c = trigger->get_component<BoxCollider>();
    c->set_enabled(false);
    steps(1);
    journal.clear();
    c->set_enabled(true);
    steps(1);
    EXPECT_EQ(of("T"), V{"trigger_enter:Ball"});
    EXPECT_EQ(of("B"), V{"trigger_enter:Trigger"});
}

// Switches its own trigger off on the first stay, as a pickup does once it is counted.
class SwitchOffOnStay : public Component, public PhysicsListener {
    BT_COMPONENT(SwitchOffOnStay, Component)
public:
    int stays = 0;
    void on_trigger_stay(Collider&) override {
        ++stays;
        game_object().get_component<BoxCollider>()->set_enabled(false);
    }
};
BT_REFLECT(SwitchOffOnStay) {}

TEST_F(TriggerTest, ColliderOffInsideAReportEndsTheContact) {
    auto& off = trigger->add_component<SwitchOffOnStay>();
    auto& late = record(*trigger, "Late");  // after the switch on the same object
    steps(60);
    EXPECT_EQ(off.stays, 1) << "one stay, then the trigger is gone";
    EXPECT_EQ(trigger->get_component<Recorder>()->count("trigger_stay"), 1) << "heard it before the switch";
    EXPECT_EQ(late.count("trigger_stay"), 0) << "the contact was over by its turn";
    EXPECT_EQ(late.count("trigger_enter"), 1);
    // The ball: enter, then the leave told by the switch-off, and no stay of that step.
    EXPECT_EQ(of("B"), (V{"trigger_enter:Trigger", "trigger_leave:Trigger"}));
}

TEST_F(PhysicsTest, ChildColliderReportsToItsAndTheBodysObject) {
    GameObject& zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject& dog = engine.create_object("Dog");
    dog.transform().set_position({0, 5, 0});
    auto& rb = dog.add_component<Rigidbody>();
    rb.set_use_gravity(false);
    GameObject& paw = dog.create_child("Paw");
    paw.transform().set_local_position({0, -0.5f, 0});
    paw.add_component<SphereCollider>().radius = 0.25f;
    record(dog, "Dog");
    record(paw, "Paw");
    record(zone, "Zone");
    steps(1);
    EXPECT_TRUE(journal.empty());
    physics.teleport(dog, {0, 0.5f, 0});
    steps(1);
    EXPECT_EQ(of("Zone"), V{"trigger_enter:Paw"});
    EXPECT_EQ(of("Paw"), V{"trigger_enter:Zone"});
    EXPECT_EQ(of("Dog"), V{"trigger_enter:Zone"});
}

TEST_F(PhysicsTest, TwoStaticCollidersNeverReport) {
    GameObject& a = box("A", {0, 0, 0}, {2, 2, 2}, true);
    GameObject& b = box("B", {0.5f, 0, 0}, {2, 2, 2});
    record(a, "A");
    record(b, "B");
    steps(3);
    EXPECT_TRUE(journal.empty());
}

TEST_F(PhysicsTest, RestingBodyInsideATriggerKeepsStaying) {
    GameObject& zone = box("Zone", {0, 1, 0}, {4, 2, 4}, true);
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& b = ball("Ball", {0, 0.5f, 0}, 0.5f, 1, true);
    auto& rec = record(zone, "Zone");
    steps(200);  // 4 s: long enough for the ball to fall asleep
    EXPECT_TRUE(b.get_component<Rigidbody>()->is_sleeping());
    EXPECT_EQ(rec.count("trigger_enter"), 1);
    EXPECT_EQ(rec.count("trigger_stay"), 199);
    EXPECT_EQ(rec.count("trigger_leave"), 0);
}

TEST_F(PhysicsTest, SceneUnloadTellsOnlyTheSurvivors) {
    engine.register_scene(1, "Next", [](Scene&) {});
    box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    record(*engine.find_path("/Zone"), "Zone");
    GameObject& dog = ball("Dog", {0, 0, 0}, 0.25f);
    record(dog, "Dog");
    engine.dont_destroy_on_load(dog);
    steps(2);
    ASSERT_EQ(of("Dog").size(), 2u);
    journal.clear();
    engine.load_scene(1);
    engine.step(0.0);
    EXPECT_EQ(of("Dog"), V{"trigger_leave:Zone"});
    EXPECT_TRUE(of("Zone").empty()) << "objects of the unloaded scene hear nothing";
    steps(3);
    EXPECT_EQ(of("Dog"), V{"trigger_leave:Zone"});
    EXPECT_EQ(physics.collider_count(), 1u);
}

// A prop as the levels build it: a kinematic body with a solid part and a trigger around it.
// The trigger hears what comes near, never its own body, also after the prop has moved.
TEST_F(PhysicsTest, TriggerOnABodyNeverHearsItsOwnBody) {
    GameObject& prop = engine.create_object("Prop");
    prop.add_component<Rigidbody>().set_kinematic(true);
    GameObject& solid = prop.create_child("Solid");
    solid.add_component<BoxCollider>().size = {1, 1, 1};
    GameObject& sense = prop.create_child("Sense");
    auto& zone = sense.add_component<BoxCollider>();
    zone.size = {2, 2, 2};
    zone.is_trigger = true;
    record(prop, "Prop");
    record(solid, "Solid");
    record(sense, "Sense");
    steps(3);
    prop.transform().set_position({0, 0, 1});
    steps(3);
    EXPECT_TRUE(journal.empty()) << "first: " << (journal.empty() ? "" : journal.front());

    GameObject& dog = ball("Dog", {0, 0, 5}, 0.5f);
    record(dog, "Dog");
    physics.teleport(dog, {0, 0, 1.5f});
    steps(1);
    EXPECT_EQ(of("Sense"), V{"trigger_enter:Dog"});
    EXPECT_EQ(of("Dog"), (V{"collision_enter:Solid", "trigger_enter:Sense"}));
}

// Colliders follow their parents' moves into the world that ray casts look at, whatever the
// collider is: a static part, a kinematic body, a trigger on a body.
TEST_F(PhysicsTest, PartsMovedThroughTheirParentsAreWhereRaysLook) {
    struct Case {
        const char* what;
        bool body, kinematic, trigger;
    };
    const Case cases[] = {
        {"static part", false, false, false},
        {"kinematic body", true, true, false},
        {"trigger on a kinematic body", true, true, true},
    };
    float x = 0;
    for (const Case& c : cases) {
        x += 10;
        GameObject& root = engine.create_object(std::string("Root of ") + c.what);
        root.transform().set_position({x, 0, 0});
        GameObject& part = root.create_child(c.what);
        if (c.body) part.add_component<Rigidbody>().set_kinematic(c.kinematic);
        auto& shape = part.add_component<BoxCollider>();
        shape.size = {1, 1, 1};
        shape.is_trigger = c.trigger;
        steps(2);
        root.transform().set_position({x, 0, 3});
        steps(1);
        RaycastHit hit;
        ASSERT_TRUE(physics.raycast({x, 5, 3}, {0, -1, 0}, 10, PhysicsWorld::kAllLayers, hit, true)) << c.what;
        EXPECT_EQ(hit.game_object.get(), &part) << c.what;
        EXPECT_FALSE(physics.raycast({x, 5, 0}, {0, -1, 0}, 10, PhysicsWorld::kAllLayers, hit, true))
            << c.what << " still seen at its old place";
    }
}

}  // namespace
}  // namespace bt::test
