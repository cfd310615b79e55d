// The sun's shadow pass: which casters it keeps (those whose shadow can reach the view, and
// only those), the map's texel-snapped projection, and every surface shader variant.
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "frontend/render3d/frame_view.h"
#include "frontend/render3d/frustum.h"
#include "frontend/render3d/shadow_map.h"
#include "frontend/render3d/surface_programs.h"
#include "gl_fixture.h"

namespace {

using bt::frontend::Frustum;
using render3d_test::brightness;

// A camera at the origin looking along +z, 10 m deep.
Frustum unit_view() {
    const glm::mat4 view = glm::lookAtLH(glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    return Frustum(glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.5f, 10.0f) * view);
}

TEST(FrustumSweepTest, ABoxReachesTheViewOnlyAlongItsSweep) {
    const Frustum f = unit_view();
    struct Case {
        glm::vec3 centre, sweep;
        bool reaches;
        const char* what;
    };
    const Case cases[] = {
        {{0, 0, 5}, {0, 0, 0}, true, "inside, no sweep"},
        {{0, 20, 5}, {0, 0, 0}, false, "above the view, no sweep"},
        {{0, 20, 5}, {0, -30, 0}, true, "above, swept down through the view"},
        {{0, 20, 5}, {0, 30, 0}, false, "above, swept further up"},
        {{0, 0, -5}, {0, 0, 8}, true, "behind the camera, swept forward into the view"},
        {{0, 0, -5}, {0, 0, -8}, false, "behind the camera, swept backward"},
        {{30, 0, 5}, {0, -30, 0}, false, "off to the side, swept down past the view"},
        {{0, 0, 30}, {0, 0, -10}, false, "beyond the far plane, swept short of it"},
        {{0, 0, 30}, {0, 0, -25}, true, "beyond the far plane, swept into it"},
    };
    for (const Case& c : cases) {
        const bt::Bounds box = bt::Bounds::from_center_size(c.centre, glm::vec3(1));
        EXPECT_EQ(f.intersects_swept(box, c.sweep), c.reaches) << c.what;
    }
    EXPECT_FALSE(f.intersects_swept(bt::Bounds{}, glm::vec3(0, -30, 0))) << "an empty box";
}

class ShadowPassTest : public render3d_test::RenderTest {};

// The sun is behind the camera and high: a box above and behind the camera is out of view,
// but its shadow falls on the ground the camera sees.
TEST_F(ShadowPassTest, ACasterOutOfViewStillShadowsTheGroundInView) {
    bt::Camera& cam = camera({0, 6, -6}, {0, 0, 0});
    bt::Light& light = sun({50, 0, 0}, 1.0f, true);
    settings->ambient_color = {0.2f, 0.2f, 0.2f, 1};
    object(bt::Mesh::plane({30, 30}), material({0.8f, 0.8f, 0.8f, 1}), {0, 0, 0});
    const glm::vec3 box_centre(0, 14, -4);
    bt::MeshRenderer& box = object(bt::Mesh::box(glm::vec3(2)), material({0.3f, 0.3f, 0.9f, 1}), box_centre);
    const glm::vec3 screen_box = screen(cam, box_centre);
    ASSERT_TRUE(screen_box.z < 0 || screen_box.y < 0 || screen_box.y > kHeight) << "the box must be out of view";
    const glm::vec3 dir = light.transform().forward();
    const glm::vec3 under = box_centre + dir * (box_centre.y / -dir.y);
    ASSERT_LT(std::abs(under.z), 15.0f) << "the shadow must fall on the plane";

    const float shaded = brightness(pixel(cam, under));
    box.cast_shadows = false;
    const float lit = brightness(pixel(cam, under));
    EXPECT_LT(shaded, lit * 0.6f);
}

// A caster far off to the side, whose shadow falls away from the view, is left out of the
// map: the pass draws what it drew without it.
TEST_F(ShadowPassTest, CasterWhoseShadowMissesTheViewIsNotDrawn) {
    camera({0, 6, -6}, {0, 0, 0});
    sun({50, 0, 0}, 1.0f, true);
    object(bt::Mesh::plane({30, 30}), material({0.8f, 0.8f, 0.8f, 1}), {0, 0, 0});
    object(bt::Mesh::box(glm::vec3(1)), material({0.3f, 0.3f, 0.9f, 1}), {0, 0.5f, 0});
    frame();
    const long without = renderer.stats().shadow_triangles;
    ASSERT_GT(without, 0);
    object(bt::Mesh::sphere(1.0f), material({0.9f, 0.3f, 0.3f, 1}), {60, 2, 0});
    frame();
    EXPECT_EQ(renderer.stats().shadow_triangles, without);
    object(bt::Mesh::sphere(1.0f), material({0.9f, 0.3f, 0.3f, 1}), {0, 2, 4});
    frame();
    EXPECT_GT(renderer.stats().shadow_triangles, without) << "a sphere in view casts";
}

// The map's texels stay where they are on the ground while the camera moves a little and
// keep their size while it turns, so shadow edges do not crawl.
TEST_F(ShadowPassTest, TheSunsProjectionMovesByWholeTexels) {
    bt::frontend::ShadowMap map;
    std::string error;
    ASSERT_TRUE(map.ensure(1024, error)) << error;
    const glm::vec3 sun_dir = glm::normalize(glm::vec3(0.3f, -1.0f, 0.4f));
    auto fitted = [&](const glm::vec3& eye, float yaw_degrees) {
        bt::frontend::FrameView v;
        const float yaw = glm::radians(yaw_degrees);
        v.eye = eye;
        v.forward = glm::vec3(std::sin(yaw), 0, std::cos(yaw));
        v.right = glm::vec3(std::cos(yaw), 0, -std::sin(yaw));
        v.up = glm::vec3(0, 1, 0);
        v.near_clip = 0.3f;
        v.far_clip = 500.0f;
        v.field_of_view = 60.0f;
        v.aspect = 16.0f / 9.0f;
        v.view = glm::lookAtLH(eye, eye + v.forward, v.up);
        map.fit(v, sun_dir, 60.0f);
        return v.light_view_proj;
    };
    // A ground point in the map's texels.
    auto texel = [&](const glm::mat4& light, const glm::vec3& p) {
        const glm::vec4 clip = light * glm::vec4(p, 1.0f);
        return (glm::vec2(clip) * 0.5f + 0.5f) * 1024.0f;
    };
    const glm::vec3 ground(3, 0, 7);
    const glm::mat4 base = fitted({0, 2, 0}, 0);
    for (const glm::vec3 step : {glm::vec3(0.013f, 0, 0), glm::vec3(0, 0, 0.31f), glm::vec3(1.7f, 0.2f, -2.9f)}) {
        const glm::vec2 moved = texel(fitted(glm::vec3(0, 2, 0) + step, 0), ground) - texel(base, ground);
        EXPECT_NEAR(moved.x, std::round(moved.x), 1e-2f) << "step " << step.x << " " << step.z;
        EXPECT_NEAR(moved.y, std::round(moved.y), 1e-2f) << "step " << step.x << " " << step.z;
    }
    for (float yaw : {17.0f, 90.0f, 200.0f})
        EXPECT_FLOAT_EQ(fitted({0, 2, 0}, yaw)[0][0], base[0][0]) << "the texel size at yaw " << yaw;
}

TEST_F(ShadowPassTest, EverySurfaceShaderVariantBuilds) {
    bt::frontend::SurfacePrograms programs;
    for (unsigned features = 0; features < bt::frontend::surface_feature::kAll; ++features) {
        std::string error;
        EXPECT_NE(programs.get(features, error), nullptr) << "features " << features << ": " << error;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
