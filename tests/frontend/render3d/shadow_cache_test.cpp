// The cached shadow map: the still casters kept from frame to frame, the moving ones drawn over
// a copy. Each frame of a small yard (houses standing, a dog walking, a house knocked away and
// coming to rest) is drawn with the cache and without it: the pictures must be the same, and
// the cache must have spared the still casters' redraw.
#include <cmath>

#include "gl_fixture.h"

namespace {

using render3d_test::brightness;

class ShadowCacheTest : public render3d_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        cam = &camera({0, 9, -11}, {0, 0, 1});
        light = &sun({55, 25, 0}, 1.0f, true);
        settings->ambient_color = {0.2f, 0.2f, 0.2f, 1};
        object(bt::Mesh::plane({40, 40}), material({0.8f, 0.8f, 0.8f, 1}), {0, 0, 0});
        for (const glm::vec3 at : {glm::vec3(-5, 1.5f, 3), glm::vec3(4, 1.5f, 5), glm::vec3(0, 1.5f, 8)})
            houses.push_back(&object(bt::Mesh::box(glm::vec3(3)), material({0.7f, 0.5f, 0.4f, 1}), at));
        dog = &object(bt::Mesh::sphere(0.6f), material({0.6f, 0.4f, 0.2f, 1}), {-4, 0.6f, 0});
    }

    struct Both {
        std::vector<glm::vec4> cached, whole;
        long cached_drawn = 0, whole_drawn = 0, cached_shown = 0;
    };
    Both draw_both() {
        Both b;
        renderer.set_shadow_cache(true);
        b.cached = frame();
        b.cached_drawn = renderer.stats().shadow_triangles;
        b.cached_shown = renderer.stats().shadow_caster_triangles;
        renderer.set_shadow_cache(false);
        b.whole = frame();
        b.whole_drawn = renderer.stats().shadow_triangles;
        return b;
    }
    static int differing(const std::vector<glm::vec4>& a, const std::vector<glm::vec4>& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (glm::any(glm::greaterThan(glm::abs(a[i] - b[i]), glm::vec4(1.5f / 255.0f)))) ++n;
        return n;
    }

    bt::Camera* cam = nullptr;
    bt::Light* light = nullptr;
    std::vector<bt::MeshRenderer*> houses;
    bt::MeshRenderer* dog = nullptr;
};

TEST_F(ShadowCacheTest, EveryFrameMatchesTheWholeMapAsCastersWalkStopAndAreKnockedAway) {
    int spared = 0;
    for (int k = 0; k < 24; ++k) {
        // The dog walks the whole time; the first house is knocked away at frame 8, slides for
        // four frames and lies still from then on.
        dog->transform().set_position({-4.0f + 0.35f * static_cast<float>(k), 0.6f, 0.5f * std::sin(0.3f * k)});
        if (k >= 8 && k < 12)
            houses[0]->transform().set_position({-5.0f - 1.5f * static_cast<float>(k - 7), 1.5f, 3.0f});
        const Both b = draw_both();
        EXPECT_EQ(differing(b.cached, b.whole), 0) << "frame " << k;
        EXPECT_EQ(b.cached_shown, b.whole_drawn) << "frame " << k << ": the map shows every caster";
        if (b.cached_drawn < b.whole_drawn) ++spared;
    }
    // All but the frames the still set changed (the first ones, the knock, the rest after it).
    EXPECT_GE(spared, 14);
}

TEST_F(ShadowCacheTest, TheShadowsAreThereAndGoWithTheSunAndTheFrustum) {
    for (int k = 0; k < 6; ++k) draw_both();
    const Both settled = draw_both();
    ASSERT_LT(settled.cached_drawn, settled.whole_drawn) << "only the dog is drawn";
    light->shadows = false;
    const std::vector<glm::vec4> unshadowed = frame();
    light->shadows = true;
    EXPECT_GT(differing(settled.cached, unshadowed), 100) << "the houses shade the ground";
    float dark = 1.0f;
    for (const glm::vec4& p : settled.cached) dark = std::min(dark, brightness(p));
    EXPECT_LT(dark, 0.35f);

    // The sun turns: the cached map is redrawn, and still matches.
    light->transform().set_euler_angles({40, 70, 0});
    const Both turned = draw_both();
    EXPECT_EQ(turned.cached_drawn, turned.whole_drawn);
    EXPECT_EQ(differing(turned.cached, turned.whole), 0);
    // The camera moves far enough for the sun's frustum to step: again redrawn, again the same.
    cam->transform().set_position({6, 9, -8});
    const Both moved = draw_both();
    EXPECT_EQ(moved.cached_drawn, moved.whole_drawn);
    EXPECT_EQ(differing(moved.cached, moved.whole), 0);
}

}  // namespace
