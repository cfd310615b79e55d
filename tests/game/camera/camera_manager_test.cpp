// The rig's states, its camera buttons, whom it follows and when it moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "camera_rig_fixture.h"

namespace camera_test {
namespace {

struct StateCase {
    const char* name;
    bool addDefualtAsNormal;
    std::vector<CameraState> states;
    std::vector<std::string> changes;  // ChangeState calls after the rig is enabled
    const char* active_id;
    float active_z;                    // tells equally named states apart
};

// A state is looked up by name from the front of the list, so of two Normals the one at z -3 wins
// over the one at -4. With addDefualtAsNormal the default, at the holder's z of -6, joins the list
// under the name Normal and is active from the start, even beside another Normal.
TEST_F(CameraRigTest, ChangeStatePicksFirstOfThatNameIgnoringActive) {
    const StateCase cases[] = {
        {"the default joins the list as Normal and stays active", true, {state("Normal", -3)}, {}, "Normal", -6},
        {"without it, the first Normal of the list", false, {state("Normal", -3), state("Normal", -4)}, {}, "Normal", -3},
        {"no Normal anywhere: the default keeps its own name", false, {state("Far", -9)}, {}, "defualt", -6},
        {"the active state's name again, with a later duplicate", false,
         {state("Normal", -3), state("Far", -9), state("Normal", -4)}, {"Normal"}, "Normal", -3},
        {"another state, then back to the first of the name", false,
         {state("Normal", -3), state("Far", -9), state("Normal", -4)}, {"Far", "Normal"}, "Normal", -3},
        {"an unknown name changes nothing", false, {state("Normal", -3), state("Far", -9)}, {"Near"}, "Normal", -3},
        {"names are case-sensitive", false, {state("Normal", -3), state("Far", -9)}, {"far"}, "Normal", -3},
        {"the default is found by its list name", true, {state("Far", -9)}, {"Far", "Normal"}, "Normal", -6},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        setup = [&c](CameraManager& r) {
            r.addDefualtAsNormal = c.addDefualtAsNormal;
            r.cameraStates = c.states;
        };
        load();
        for (const std::string& id : c.changes) rig->ChangeState(id);
        EXPECT_EQ(rig->activeState.id, c.active_id);
        EXPECT_EQ(rig->activeStateID, c.active_id);
        EXPECT_EQ(rig->activeState.cameraZ, c.active_z);
        EXPECT_EQ(rig->cameraStates.size(), c.states.size() + (c.addDefualtAsNormal ? 1 : 0));
    }
}

// Enabling builds the default state anew, with the distance taken from the holder's local z and
// the field of view from the camera. It also sets isController, which starts out false here so
// that the true found later must come from enabling.
TEST_F(CameraRigTest, EnablingBuildsTheDefaultStateFromTheCamera) {
    setup = [](CameraManager& r) { r.isController = false; };
    load();
    const CameraState& d = rig->defualtState;
    EXPECT_EQ(d.id, "defualt");
    EXPECT_EQ(d.minAngle, -5);
    EXPECT_EQ(d.maxAngle, 60);
    EXPECT_EQ(d.cameraZ, -6);
    EXPECT_EQ(d.cameraFov, camera->field_of_view);
    EXPECT_EQ(d.updateType, UpdateType::PerFrame);
    EXPECT_TRUE(rig->isController);
    EXPECT_EQ(CameraManager::singelton.get(), rig);
    EXPECT_EQ(rig->cameraTrans.get(), holder);
    EXPECT_EQ(rig->pivot.get(), pivot);

    // The three-argument form sets the controller flag even when the state stays.
    rig->ChangeState("defualt", true, false);
    EXPECT_FALSE(rig->isController);
    // Re-enabled, the default is rebuilt from the camera as it is now.
    camera->field_of_view = 45;
    holder->transform().set_local_position({0, 0, -8});
    // Off and on again runs the enabling step once more; until then the stored default still holds
    // the old field of view and -6.
    rig->set_enabled(false);
    rig->set_enabled(true);
    EXPECT_EQ(rig->defualtState.cameraFov, 45);
    EXPECT_EQ(rig->defualtState.cameraZ, -8);
}

// A press selects one follow point and shows the button for the next one: Left shows R_Cam, Right
// shows M_Cam, Main shows L_Cam. The fourth step repeats the first to show that the circle closes.
TEST_F(CameraRigTest, TheButtonsCycleWithExactlyOneShown) {
    bt::GameObject *l = nullptr, *r = nullptr, *m = nullptr;
    // The scene builder calls this after it has made the rig, so the button fields can be filled
    // in here.
    extra = [&](bt::Scene& s) {
        l = &s.create_object("L_Cam");
        r = &s.create_object("R_Cam");
        m = &s.create_object("M_Cam");
        r->set_active(false);
        m->set_active(false);
        rig->l_CamButton = bt::Ref<bt::GameObject>(l);
        rig->r_CamButton = bt::Ref<bt::GameObject>(r);
        rig->m_CamButton = bt::Ref<bt::GameObject>(m);
    };
    load();
    using Press = void (*)(CameraManager&);
    const Press left = [](CameraManager& c) { c.LeftCameraON(); };
    const Press right = [](CameraManager& c) { c.RightCameraON(); };
    const Press centre = [](CameraManager& c) { c.MainCameraON(); };
    struct Step {
        Press press;
        const char* target;
        const char* shown;
    } cycle[] = {
        {left, "Left", "R_Cam"},
        {right, "Right", "M_Cam"},
        {centre, "Main", "L_Cam"},
        {left, "Left", "R_Cam"},
    };
    for (const Step& step : cycle) {
        step.press(*rig);
        frames(1);
        ASSERT_TRUE(rig->target);
        EXPECT_EQ(rig->target->name(), step.target);
        int shown = 0;
        for (bt::GameObject* b : {l, r, m})
            if (b->active_self()) {
                ++shown;
                EXPECT_EQ(b->name(), step.shown);
            }
        EXPECT_EQ(shown, 1) << "after " << step.target;
    }
}

// A target that is inactive or destroyed is replaced by the active object tagged Player. When
// there is none, the target becomes empty and the rig keeps its place.
TEST_F(CameraRigTest, AHiddenOrLostTargetGivesWayToThePlayer) {
    setup = [](CameraManager& r) { r.isSmoothFollow = true; };
    bt::GameObject* stray = nullptr;
    extra = [&](bt::Scene& s) { stray = &s.create_object("Stray"); };
    load();
    dog->transform().set_position({3, 0, 0});
    rig->LeftCameraON();
    frames(1);
    EXPECT_EQ(rig->target->name(), "Left") << "a shown follow point is kept";
    // The dog's x of 3 plus the follow point's offset of -1.2 gives 1.8, and smooth follow is
    // there after one frame.
    EXPECT_NEAR(rig->transform().position().x, 1.8f, 1e-5f);

    // Hides the Left point only; the dog above it stays active and can take over.
    rig->target->set_active(false);
    frames(1);
    EXPECT_EQ(rig->target.get(), dog);
    EXPECT_EQ(rig->transform().position(), dog->transform().position()) << "and followed in the same frame";

    rig->target = bt::Ref<bt::GameObject>(stray);
    bt::destroy(*stray);
    frames(2);
    EXPECT_EQ(rig->target.get(), dog);

    // With no player about the rig follows nothing and stays where it is.
    dog->set_active(false);
    const glm::vec3 at = rig->transform().position();
    frames(2);
    EXPECT_FALSE(rig->target);
    EXPECT_EQ(rig->transform().position(), at);
}

// Without a tagged camera, enabling logs one line and the rig does not drive. The count of 1 after
// ten frames shows that the message is not repeated per frame.
TEST_F(CameraRigTest, WithoutAMainCameraTheRigSaysSoAndWaits) {
    // Has to be set before load(), because the scene builder reads it.
    with_camera = false;
    load();
    dog->transform().set_position({5, 0, 0});
    frames(10);
    EXPECT_EQ(std::count(bt::Log::captured().begin(), bt::Log::captured().end(),
                         std::string("There is No Camera Taged as Main Camera")),
              1);
    EXPECT_FALSE(rig->is_driving());
    EXPECT_EQ(rig->transform().position(), glm::vec3(0)) << "no drive steps";
    EXPECT_EQ(camera_z(), -6);

    // A camera arrives; the next enabling finds it and the rig goes to work.
    bt::GameObject& eye = holder->create_child("Main Camera");
    eye.set_tag(bt::Camera::kMainCameraTag);
    eye.add_component<bt::Camera>();
    rig->set_enabled(false);
    rig->set_enabled(true);
    EXPECT_TRUE(rig->is_driving());
    EXPECT_EQ(rig->cameraTrans.get(), holder);
    frames(10);
    // Free follow covers 5/60 of the remaining way in a frame, so after ten frames the rig is
    // about 2.9 of the 5 m along.
    EXPECT_GT(rig->transform().position().x, 1.0f);
}

// Reads the camera distance during the frame's update pass, after the rig's own update.
class HolderProbe : public bt::Component {
    BT_COMPONENT(HolderProbe, bt::Component)
public:
    bt::Ref<bt::GameObject> holder;
    float z_in_update = 0;

protected:
    void update() override { z_in_update = holder->transform().local_position().z; }
};
BT_REFLECT(HolderProbe) {}

// The state's distance of -3 differs from the holder's -6, so a single drive step changes z. The
// probe reads z within the update pass and camera_z() at the end of the frame; a move after the
// frame's updates therefore shows as false, then true.
TEST_F(CameraRigTest, TheRigMovesOnlyAtTheMomentItsStateNames) {
    struct Case {
        UpdateType when;
        double frame;
        float time_scale;
        bool moved_by_update, moved_by_frame_end;
    } cases[] = {
        {UpdateType::PerFrame, 1.0 / 60, 1, true, true},
        {UpdateType::AfterFrame, 1.0 / 60, 1, false, true},
        {UpdateType::PerPhysicsStep, 0.02, 1, true, true},  // one physics step, before the update pass
        {UpdateType::PerPhysicsStep, 1.0 / 60, 0, false, false},  // a frame without a physics step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.when));
        SCOPED_TRACE(c.time_scale);
        HolderProbe* probe = nullptr;
        setup = [&c](CameraManager& r) {
            CameraState near = state("Normal", -3);
            near.updateType = c.when;
            r.cameraStates = {near};
        };
        extra = [&](bt::Scene& s) {
            probe = &s.create_object("Probe").add_component<HolderProbe>();
            probe->holder = bt::Ref<bt::GameObject>(holder);
        };
        load();
        // The physics world outlives each load and goes on counting, so a case compares with the
        // count just before its own frame.
        const uint64_t steps_before = physics.step_count();
        engine.time().set_time_scale(c.time_scale);
        frames(1, c.frame);
        engine.time().set_time_scale(1);
        // Makes sure the physics rows are what they claim to be: 0.02 s at scale 1 gives exactly
        // one step, and scale 0 gives none.
        if (c.when == UpdateType::PerPhysicsStep) {
            ASSERT_EQ(physics.step_count() - steps_before, c.moved_by_frame_end ? 1u : 0u);
        }
        // Comparing floats exactly works here, since a position that nothing has written to keeps
        // its value bit for bit.
        EXPECT_EQ(probe->z_in_update != -6.0f, c.moved_by_update);
        EXPECT_EQ(camera_z() != -6.0f, c.moved_by_frame_end);
    }
}

}  // namespace
}  // namespace camera_test
