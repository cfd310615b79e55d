// Camera: rays through screen points, world points back onto the screen, the GL matrices, and
// which camera is the main one.
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "render_test_util.h"

using namespace bt;
using bt::test::log_count;

namespace {

// Each component is compared on its own with an absolute tolerance, so one failure names the axis
// that is off. A NaN component fails too, because EXPECT_NEAR does not accept it.
void expect_near(const glm::vec3& a, const glm::vec3& b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// Each test starts from one camera away from the origin and turned about two axes, so a mapping
// that forgets the translation or one of the rotations gives visibly wrong numbers. The expected
// values below are written in terms of tr() and of the 50 degree, 0.5 to 200 settings made here.
class CameraTest : public bt::test::QuietLog {
protected:
    CameraTest() {
        GameObject& o = engine.create_object("Eye");
        o.transform().set_position({1, 2, 3});
        o.transform().set_euler_angles({20, 30, 0});  // looking down a little, turned right
        cam = &o.add_component<Camera>();
        cam->field_of_view = 50;
        cam->near_clip_plane = 0.5f;
        cam->far_clip_plane = 200;
    }
    Transform& tr() { return cam->transform(); }

    Engine engine;
    // Points at a component owned by engine, so it is good only while the "Eye" object lives.
    Camera* cam = nullptr;
    // The centre pixel is (400, 300) and the aspect ratio is 4:3.
    const glm::vec2 screen{800, 600};
};

TEST_F(CameraTest, CentreRayLooksForwardFromTheNearPlane) {
    Ray ray = cam->screen_point_to_ray({400, 300}, screen);
    expect_near(ray.direction, tr().forward(), 1e-5f, "direction");
    // The ray starts on the near plane, 0.5 ahead of the eye, and not at the eye itself. The z of
    // a screen point is counted from the eye, so a point 10 ahead gives z = 10 and not 9.5.
    expect_near(ray.origin, tr().position() + tr().forward() * 0.5f, 1e-5f, "origin");
    glm::vec3 p = cam->world_to_screen_point(tr().position() + tr().forward() * 10.0f, screen);
    expect_near(p, {400, 300, 10}, 1e-3f, "centre point");
}

TEST_F(CameraTest, ScreenOriginIsTopLeftWithYDown) {
    Ray top_left = cam->screen_point_to_ray({0, 0}, screen);
    EXPECT_GT(glm::dot(top_left.direction, tr().up()), 0.0f);
    EXPECT_LT(glm::dot(top_left.direction, tr().right()), 0.0f);
    // The top edge is half the vertical field of view above forward.
    Ray top = cam->screen_point_to_ray({400, 0}, screen);
    // Both vectors have unit length, so the arc cosine of their dot product is the angle between
    // them: half of 50 degrees.
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(top.direction, tr().forward()))), 25.0f, 1e-3f);
    // One unit along the camera's own right axis moves the point only sideways on screen, so y
    // stays on the middle row, 300.
    glm::vec3 right_of_centre = cam->world_to_screen_point(tr().position() + tr().forward() * 5.0f + tr().right(), screen);
    EXPECT_GT(right_of_centre.x, 400);
    EXPECT_NEAR(right_of_centre.y, 300, 1e-3f);
}

TEST_F(CameraTest, WorldToScreenPointInvertsScreenPointToRay) {
    const glm::vec2 points[] = {{0, 0}, {800, 600}, {123, 456}, {799, 1}, {400, 300}};
    for (glm::vec2 sp : points) {
        // The distances are measured along the ray from its origin; 150 stays short of the far
        // plane at 200. The tolerance is a fiftieth of a pixel, which leaves room for float
        // rounding on the way out and back.
        for (float distance : {1.0f, 7.0f, 150.0f}) {
            Ray ray = cam->screen_point_to_ray(sp, screen);
            glm::vec3 back = cam->world_to_screen_point(ray.point_at(distance), screen);
            EXPECT_NEAR(back.x, sp.x, 2e-2f) << sp.x << ", " << sp.y << " at " << distance;
            EXPECT_NEAR(back.y, sp.y, 2e-2f) << sp.x << ", " << sp.y << " at " << distance;
            EXPECT_GT(back.z, 0.0f);
        }
    }
    // A point behind the eye is told apart by its negative z, so callers have to look at z before
    // they use x and y.
    EXPECT_LT(cam->world_to_screen_point(tr().position() - tr().forward(), screen).z, 0.0f) << "behind";
}

TEST_F(CameraTest, GlMatricesAgreeWithTheScreenMapping) {
    // View space here has +z ahead, where classic OpenGL view space looks along -z. The projection
    // has to match this, or everything in front would end up with a negative w.
    glm::mat4 view = cam->view_matrix();
    expect_near(glm::vec3(view * glm::vec4(tr().position(), 1)), {0, 0, 0}, 1e-5f, "eye");
    expect_near(glm::vec3(view * glm::vec4(tr().position() + tr().forward(), 1)), {0, 0, 1}, 1e-5f, "ahead is +z");
    expect_near(glm::vec3(view * glm::vec4(tr().position() + tr().up(), 1)), {0, 1, 0}, 1e-5f, "up is +y");

    glm::mat4 vp = cam->view_projection(screen.x / screen.y);
    const glm::vec3 worlds[] = {{4, 1, 9}, {-3, 0, 12}, {1, 2, 3.6f}, {20, -5, 40}};
    for (const glm::vec3& w : worlds) {
        glm::vec4 clip = vp * glm::vec4(w, 1);
        // With w at or below zero the division that follows would mirror the point or blow up, so
        // the test stops here.
        ASSERT_GT(clip.w, 0.0f);
        glm::vec3 ndc = glm::vec3(clip) / clip.w;
        glm::vec3 sp = cam->world_to_screen_point(w, screen);
        // Normalised x from -1 to 1 becomes 0 to 800. In the next line y is flipped, since GL
        // counts upwards and the screen downwards: ndc.y = 1 gives row 0 and ndc.y = -1 gives row
        // 600.
        EXPECT_NEAR((ndc.x + 1) * 0.5f * screen.x, sp.x, 1e-2f);
        EXPECT_NEAR((1 - ndc.y) * 0.5f * screen.y, sp.y, 1e-2f);
    }
    // Depth runs from -1 on the near plane to 1 on the far plane.
    for (auto [distance, ndc_z] : {std::pair{0.5f, -1.0f}, std::pair{200.0f, 1.0f}}) {
        glm::vec4 clip = vp * glm::vec4(tr().position() + tr().forward() * distance, 1);
        EXPECT_NEAR(clip.z / clip.w, ndc_z, 1e-4f) << distance;
    }
}

// The contract with a GL renderer: through projection * view, the faces turned towards the
// camera come out clockwise on screen (glFrontFace(GL_CW)), the others counter-clockwise.
TEST_F(CameraTest, FacesTowardsTheCameraAreClockwiseOnScreen) {
    MeshPtr box = Mesh::box({1, 2, 3});
    glm::mat4 model = glm::mat4(1.0f);
    // The fourth column of a glm matrix is the translation. The box stays aligned with the world
    // axes while the camera is turned, so it is seen at an angle from 8 units away.
    model[3] = glm::vec4(tr().position() + tr().forward() * 8.0f, 1.0f);
    glm::mat4 mvp = cam->view_projection(4.0f / 3.0f) * model;
    int front = 0, back = 0;
    for (std::size_t i = 0; i < box->indices.size(); i += 3) {
        glm::vec2 w[3];
        glm::vec3 centre(0.0f);
        for (int k = 0; k < 3; ++k) {
            glm::vec3 p = box->positions[box->indices[i + k]];
            centre += glm::vec3(model * glm::vec4(p, 1)) / 3.0f;
            glm::vec4 clip = mvp * glm::vec4(p, 1);
            w[k] = glm::vec2(clip) / clip.w;  // GL window axes: x right, y up
        }
        // Twice the signed area of the triangle. With y up, a negative value means clockwise:
        // (0,0), (0,1), (1,0) gives 0*0 - 1*1 = -1.
        float area = (w[1].x - w[0].x) * (w[2].y - w[0].y) - (w[2].x - w[0].x) * (w[1].y - w[0].y);
        // The first corner's normal serves for the whole flat triangle, and needs no transform
        // because model only translates. The sign tells on which side of the face the eye lies.
        bool towards = glm::dot(box->normals[box->indices[i]], tr().position() - centre) > 0.0f;
        if (std::abs(area) < 1e-6f) continue;  // seen edge-on
        if (towards) {
            EXPECT_LT(area, 0.0f) << "triangle " << i / 3;
            ++front;
        } else {
            EXPECT_GT(area, 0.0f) << "triangle " << i / 3;
            ++back;
        }
    }
    // Without these two checks the test would also pass if every triangle had been skipped as
    // edge-on or had fallen into one group.
    EXPECT_GT(front, 0);
    EXPECT_GT(back, 0);
}

TEST_F(CameraTest, UnusableSettingsAreReplacedAndLoggedOnce) {
    struct Case {
        float fov, near_plane, far_plane;
        float want_fov, want_near, want_far;
        const char* log_part;
    };
    // An unusable field of view becomes 60 and a negative near plane 0.3. A far plane that is not
    // beyond the near one moves to near + 1000, so 5 and 2 give 5 and 1005. The settings that were
    // sound stay as they are.
    const Case cases[] = {
        {0, 0.5f, 200, 60, 0.5f, 200, "field of view 0.0"},
        {std::nanf(""), 0.5f, 200, 60, 0.5f, 200, "field of view nan"},
        {200, 0.5f, 200, 60, 0.5f, 200, "field of view 200.0"},
        {50, -1, 200, 50, 0.3f, 200, "clip planes -1.0 to 200.0"},
        {50, 5, 2, 50, 5, 1005, "clip planes 5.0 to 2.0"},
    };
    for (const Case& c : cases) {
        Log::clear_capture();
        cam->field_of_view = c.fov;
        cam->near_clip_plane = c.near_plane;
        cam->far_clip_plane = c.far_plane;
        // The bad value is used three times over, yet the count below allows a single log line.
        for (int i = 0; i < 3; ++i) {
            cam->projection_matrix(1.5f);
            EXPECT_EQ(cam->effective_field_of_view(), c.want_fov);
            EXPECT_EQ(cam->effective_near(), c.want_near);
            EXPECT_EQ(cam->effective_far(), c.want_far);
        }
        EXPECT_EQ(log_count(c.log_part), 1) << c.log_part;
        cam->field_of_view = 50;  // sound again: the next bad value is reported afresh
        cam->near_clip_plane = 0.5f;
        cam->far_clip_plane = 200;
        // Lets the camera work once with sound values before the next case brings a bad one.
        cam->projection_matrix(1.5f);
    }
    Log::clear_capture();
    // A screen of zero size offers nothing to divide the pixel by, so the ray falls back to
    // straight ahead and the size is logged.
    Ray ray = cam->screen_point_to_ray({10, 10}, {0, 0});
    expect_near(ray.direction, tr().forward(), 1e-5f, "a zero screen looks straight ahead");
    EXPECT_EQ(log_count("screen size 0.0 x 0.0"), 1);
}

TEST(MainCamera, IsTheFirstEnabledCameraOnAnActiveTaggedObject) {
    Log::set_echo(false);
    Engine engine;
    EXPECT_EQ(Camera::main(), nullptr);

    // Three unsuitable cameras come first, each failing one condition: no tag, inactive object,
    // disabled component. If one of the conditions were ignored, an earlier camera would be
    // returned in place of live.
    GameObject& untagged = engine.create_object("Untagged");
    untagged.add_component<Camera>();
    GameObject& hidden = engine.create_object("Hidden");
    hidden.set_tag("MainCamera");
    hidden.add_component<Camera>();
    hidden.set_active(false);
    GameObject& switched_off = engine.create_object("SwitchedOff");
    switched_off.set_tag("MainCamera");
    switched_off.add_component<Camera>().set_enabled(false);
    GameObject& rig = engine.create_object("Rig");
    GameObject& eye = rig.create_child("Eye");
    eye.set_tag("MainCamera");
    Camera& live = eye.add_component<Camera>();
    EXPECT_EQ(Camera::main(), &live);

    rig.set_active(false);
    EXPECT_EQ(Camera::main(), nullptr) << "a hidden parent hides the camera";
    // The rig is still off, so the camera on "Hidden" is now the only one that qualifies.
    hidden.set_active(true);
    EXPECT_EQ(Camera::main(), hidden.get_component<Camera>());
    Log::set_echo(true);
}

TEST(CameraReflection, ScriptsReadAndSetTheFarClip) {
    Engine engine;
    Camera& cam = engine.create_object("Eye").add_component<Camera>();
    const FieldInfo* far = Camera::static_type().find_field("far_clip_plane");
    ASSERT_NE(far, nullptr);
    std::string error;
    // Fields are reached through the pointer that cast() returns. The double 61.44 is narrowed to
    // the float member, which is why the checks below compare with float tolerance.
    ASSERT_TRUE(far->write(Camera::static_type().cast(&cam), Value(61.44), error)) << error;
    EXPECT_FLOAT_EQ(cam.far_clip_plane, 61.44f);
    EXPECT_FLOAT_EQ(static_cast<float>(far->read(Camera::static_type().cast(&cam)).as<double>()), 61.44f);
    EXPECT_NE(Camera::static_type().find_field("field_of_view"), nullptr);
}

}  // namespace
