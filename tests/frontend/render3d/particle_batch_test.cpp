// Particles are drawn in their own system's colour, each system its own, in one batch.
#include "engine/particles/particle_system.h"
#include "gl_fixture.h"

using namespace render3d_test;

namespace {

using ParticleBatchTest = RenderTest;

bt::ParticleSystem& still_particle(bt::Engine& engine, const glm::vec3& at, const bt::Color& color) {
    bt::GameObject& o = engine.create_object("Sparks");
    o.transform().set_position(at);
    auto& ps = o.add_component<bt::ParticleSystem>();
    ps.play_on_awake = false;
    ps.start_speed = 0;
    ps.start_size = 0.8f;
    ps.start_lifetime = 100;
    ps.start_color = color;
    ps.emit(1);
    return ps;
}

}  // namespace

TEST_F(ParticleBatchTest, EachSystemDrawsItsColourAtItsParticles) {
    bt::Camera& cam = camera({0, 1, -5}, {0, 1, 0});
    cam.clear_color = {0.2f, 0.2f, 0.2f, 1};
    still_particle(engine, {-1, 1, 0}, {1, 0, 0, 1});
    auto& green = still_particle(engine, {1, 1, 0}, {0, 1, 0, 1});

    const auto image = frame();
    EXPECT_EQ(renderer.stats().draw_calls, 1);
    auto at = [&](const glm::vec3& world) {
        const glm::vec3 p = screen(cam, world);
        return image[static_cast<std::size_t>(static_cast<int>(p.y) * kWidth + static_cast<int>(p.x))];
    };
    const glm::vec4 red_px = at({-1, 1, 0}), green_px = at({1, 1, 0}), between = at({0, 1, 0});
    EXPECT_GT(red_px.r, 0.9f);
    EXPECT_LT(red_px.g, 0.1f);
    EXPECT_LT(red_px.b, 0.1f);
    EXPECT_GT(green_px.g, 0.9f);
    EXPECT_LT(green_px.r, 0.1f);
    EXPECT_NEAR(between.r, 0.2f, 0.02f) << "nothing drawn between them";

    // Over its lifetime the green one turns blue: nearly two thirds of the way at 65 of its
    // 100 seconds (before the last part of its life, where it fades).
    green.color_over_lifetime = true;
    green.end_color = {0, 0, 1, 1};
    green.simulate(65);
    const glm::vec4 late = pixel(cam, {1, 1, 0});
    EXPECT_NEAR(late.g, 0.35f, 0.03f);
    EXPECT_NEAR(late.b, 0.65f, 0.03f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
