// The 3D renderer draws what the render model holds: checked by properties of the pixels and
// by the frame's statistics, not by comparing with stored pictures.
#include <cmath>

#include "engine/device/device.h"
#include "engine/particles/particle_system.h"
#include "engine/render/line_renderer.h"
#include "engine/render/terrain.h"
#include "engine/render/texture.h"
#include "frontend/render3d/held_frame.h"
#include "frontend/render3d/quality_preset.h"
#include "gl_fixture.h"

using namespace render3d_test;

namespace {
// The rotation is written out as 0 so that a test can turn the sky and come back to the same
// value.
bt::MaterialPtr sky_material(const bt::Color& c) {
    auto m = std::make_shared<bt::Material>("Sky", bt::Shading::Sky);
    m->color = c;
    m->set_float("_Rotation", 0.0f);
    return m;
}

// Differences are taken without sign, so a pixel that brightens cannot cancel one that darkens.
// Both pictures must have the same size and not be empty.
float mean_difference(const std::vector<glm::vec4>& a, const std::vector<glm::vec4>& b) {
    float sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += std::abs(brightness(a[i]) - brightness(b[i]));
    return sum / static_cast<float>(a.size());
}

// Alpha is ignored. With channels from 0 to 1 the result is at most the square root of 3, about
// 1.73.
float distance_rgb(const glm::vec4& a, const glm::vec4& b) { return glm::length(glm::vec3(a) - glm::vec3(b)); }
}  // namespace

using SceneRendererTest = RenderTest;

TEST_F(SceneRendererTest, RedBoxWhereItProjectsAndTheSkyAboveIt) {
    bt::Camera& cam = camera({0, 1, -5}, {0, 1, 0});
    sun({50, 30, 0});
    object(bt::Mesh::box(glm::vec3(1.5f)), material({0.9f, 0.1f, 0.1f, 1}), {0, 1, 0});
    settings->skybox = sky_material({0.2f, 0.7f, 0.3f, 1});

    // The camera looks straight at the box's centre, so this is the middle of the picture.
    const glm::vec4 box = pixel(cam, {0, 1, 0});
    EXPECT_GT(box.r, 0.3f);
    // The paint is nine times as red as it is green or blue; asking for only twice leaves room for
    // the light's effect on the colour.
    EXPECT_GT(box.r, 2.0f * box.g);
    EXPECT_GT(box.r, 2.0f * box.b);

    // Near the top: the sky's green, not the camera's blue clear colour.
    const auto image = target->read();
    // Row 3 from the top, at columns 10, 80 and 150, so both sides are checked as well as the
    // middle.
    for (int x : {10, kWidth / 2, kWidth - 10}) {
        const glm::vec4 top = image[static_cast<std::size_t>(3 * kWidth + x)];
        EXPECT_GT(top.g, top.r) << "column " << x;
        EXPECT_GT(top.g, top.b) << "column " << x;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SceneRendererTest, WithoutASkyTheCameraClearColourShows) {
    bt::Camera& cam = camera({0, 1, -5}, {0, 1, 0});
    cam.clear_color = {0.9f, 0.8f, 0.1f, 1};
    // The scene is empty, so any pixel would do; this is the top-left one.
    const glm::vec4 corner = frame()[0];
    EXPECT_NEAR(corner.r, 0.9f, 0.02f);
    EXPECT_NEAR(corner.g, 0.8f, 0.02f);
    EXPECT_NEAR(corner.b, 0.1f, 0.02f);
}

TEST_F(SceneRendererTest, PointLightBrightensTheSurfaceNearIt) {
    bt::Camera& cam = camera({0, 4, -4}, {0, 0, 0});
    settings->ambient_color = {0.1f, 0.1f, 0.1f, 1};
    object(bt::Mesh::plane({20, 20}), material({0.8f, 0.8f, 0.8f, 1}), {0, 0, 0});
    // No lamp exists yet, so this reading is the ambient light alone, the base for both
    // comparisons below.
    const float dark = brightness(pixel(cam, {0, 0, 0}));

    bt::GameObject& lamp = engine.create_object("Lamp");
    lamp.transform().set_position({0, 1, 0});
    auto& light = lamp.add_component<bt::Light>();
    light.light_type = bt::LightType::Point;
    // The lamp hangs 1 above the origin. The far point tested below, (6, 0, 6), is about 8.5 away
    // from it, well outside this range.
    light.range = 5;
    const float lit = brightness(pixel(cam, {0, 0, 0}));
    EXPECT_GT(lit, dark + 0.2f);
    // Beyond its range it adds nothing.
    EXPECT_NEAR(brightness(pixel(cam, {6, 0, 6})), dark, 0.02f);
}

TEST_F(SceneRendererTest, FogMovesFarPixelsTowardTheFogColour) {
    bt::Camera& cam = camera({0, 1, 0}, {0, 1, 10});
    sun({30, 0, 0});
    const auto white = material({1, 1, 1, 1}, bt::Shading::Unlit);
    // Set to the left so that it does not cover the far box, which is sampled almost straight
    // ahead of the camera.
    object(bt::Mesh::box({1, 1, 1}), white, {-0.8f, 1, 3});
    object(bt::Mesh::box({8, 8, 1}), white, {3, 1, 70});
    const glm::vec4 fog_colour(0.9f, 0.1f, 0.9f, 1);
    settings->fog_color = {fog_colour.r, fog_colour.g, fog_colour.b, 1};
    settings->fog_start = 10;
    settings->fog_end = 80;

    struct Case { glm::vec3 at; float most_change; float least_change; };
    // The near box lies before the fog's start at 10, so it may hardly change. The far point is
    // 59.4 of the 70 units into the fog, about 0.85. White is about 0.91 from the fog colour, so a
    // straight ramp moves it by about 0.77, above the 0.6 asked. Its upper bound of 2 is more than
    // any two colours can differ, so it sets no limit.
    const Case cases[] = {{{-0.8f, 1, 3}, 0.02f, 0.0f}, {{3, 1, 69.4f}, 2.0f, 0.6f}};
    std::vector<float> clear_distance;
    // Measured before the fog is switched on, so that each case is compared with its own clear
    // picture.
    for (const Case& c : cases) clear_distance.push_back(distance_rgb(pixel(cam, c.at), fog_colour));
    settings->fog = true;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Positive when the fog brought the pixel closer to its colour.
        const float change = clear_distance[i] - distance_rgb(pixel(cam, cases[i].at), fog_colour);
        EXPECT_LE(change, cases[i].most_change) << "case " << i;
        EXPECT_GE(change, cases[i].least_change) << "case " << i;
    }
}

TEST_F(SceneRendererTest, FogIsCompleteAtTheCameraFarClip) {
    bt::Camera& cam = camera({0, 1, 0}, {0, 1, 10});
    cam.far_clip_plane = 50;
    object(bt::Mesh::box({10, 10, 1}), material({1, 1, 1, 1}, bt::Shading::Unlit), {0, 1, 48});
    settings->fog = true;
    settings->fog_color = {0.1f, 0.9f, 0.2f, 1};
    settings->fog_start = 0;
    settings->fog_end = 1000;  // far beyond the clip: the fog still ends there
    // The box's front face is at 47.5. On a straight ramp ending at the clip plane the fog is 95%
    // there, which leaves about 0.06 of the 1.21 between white and the fog colour. Ending at 1000
    // it would be under 5%, and the pixel nearly white.
    const glm::vec4 far_pixel = pixel(cam, {0, 1, 47.5f});
    EXPECT_LT(distance_rgb(far_pixel, {0.1f, 0.9f, 0.2f, 1}), 0.1f);
}

TEST_F(SceneRendererTest, TurningTheSkyRotationChangesTheSky) {
    camera({0, 1, 0}, {0, 3, 10});
    auto sky = sky_material({0.4f, 0.6f, 0.9f, 1});
    settings->skybox = sky;
    const auto straight = frame();
    // The settings hold the same material, so changing it here is enough; the skybox is not set
    // again.
    sky->set_float("_Rotation", 90);
    const auto turned = frame();
    sky->set_float("_Rotation", 0);
    // Going back shows that the difference came from the rotation and not from one frame to the
    // next: at the same angle the picture must repeat.
    const auto back = frame();
    EXPECT_GT(mean_difference(straight, turned), 0.01f);
    EXPECT_LT(mean_difference(straight, back), 1e-4f);
}

TEST_F(SceneRendererTest, ShadowQualitiesDarkenTheGroundUnderABox) {
    bt::Camera& cam = camera({0, 6, -6}, {0, 0, 0});
    // Steep but not upright: the shadow's centre lands about 0.26 to the side of the point below
    // the box. The camera still sees it, as its line of sight passes under the box's front edge.
    bt::Light& light = sun({80, 0, 0}, 1.0f, true);
    settings->ambient_color = {0.2f, 0.2f, 0.2f, 1};
    object(bt::Mesh::plane({30, 30}), material({0.8f, 0.8f, 0.8f, 1}), {0, 0, 0});
    const glm::vec3 box_centre(0, 1.5f, 0);
    bt::MeshRenderer& box = object(bt::Mesh::box(glm::vec3(1)), material({0.3f, 0.3f, 0.9f, 1}), box_centre);
    // Where the sun's ray through the box's centre meets the ground.
    const glm::vec3 dir = light.transform().forward();
    // Follows the ray until its height is 0. This needs a sun that points downward, so that dir.y
    // is negative.
    const glm::vec3 under = box_centre + dir * (box_centre.y / -dir.y);
    const glm::vec3 open(3.5f, 0, 0.5f);

    struct Case { int quality; bool shadowed; };
    // The same renderer goes down through the levels, so a shadow kept from level 3 would show at
    // level 2. Below 3 the two points must be equally bright.
    for (const Case c : {Case{5, true}, Case{4, true}, Case{3, true}, Case{2, false}, Case{0, false}}) {
        renderer.set_quality(c.quality);
        const float in_shade = brightness(pixel(cam, under));
        const float in_sun = brightness(pixel(cam, open));
        // Not black: the ambient light still reaches the shade, so the test asks for a clear drop
        // only.
        if (c.shadowed) EXPECT_LT(in_shade, in_sun * 0.6f) << "quality " << c.quality;
        else EXPECT_NEAR(in_shade, in_sun, 0.03f) << "quality " << c.quality;
    }
    // A box that does not cast leaves the ground lit.
    renderer.set_quality(5);
    // The loop ended at level 0, which has no shadows at all; without going back to 5 this check
    // would pass whatever the flag did.
    box.cast_shadows = false;
    EXPECT_NEAR(brightness(pixel(cam, under)), brightness(pixel(cam, open)), 0.03f);
}

// The first frame a textured material is drawn in uploads its picture in the middle of the
// surface pass, after the shadow map was bound: the sunny ground must still be lit in that
// frame, not left with the ambient light alone as if all of it lay in shade.
TEST_F(SceneRendererTest, TextureUploadFrameKeepsTheSunOnTheGround) {
    bt::Camera& cam = camera({0, 6, -6}, {0, 0, 0});
    sun({50, 0, 0}, 1.0f, true);
    settings->ambient_color = {0.2f, 0.2f, 0.2f, 1};
    bt::MaterialPtr grass = material({1, 1, 1, 1});
    // Both squares have the same colour, so the brightness does not depend on which one the pixel
    // falls on.
    grass->set_main_texture(bt::Texture::checker("Grass", 8, 8, 8, {0.8f, 0.8f, 0.8f, 1}, {0.8f, 0.8f, 0.8f, 1}));
    object(bt::Mesh::plane({30, 30}), grass, {0, 0, 0});

    const glm::vec3 ground(0, 0, 1);
    // This must be the first draw with this texture; an earlier frame would have done the upload
    // already.
    const float first = brightness(pixel(cam, ground));
    const float later = brightness(pixel(cam, ground));  // the picture is on the GPU by now
    // Without this floor, two frames that were both dark would also pass the comparison below.
    EXPECT_GT(later, 0.5f);
    EXPECT_NEAR(first, later, 0.02f);
}

TEST_F(SceneRendererTest, TerrainPixelErrorAndQualitySetItsTriangles) {
    camera({32, 40, -20}, {32, 0, 32});
    sun({50, 30, 0});
    bt::GameObject& ground = engine.create_object("Terrain");
    auto& terrain = ground.add_component<bt::Terrain>();
    terrain.size_x = terrain.size_z = 64;
    terrain.height_scale = 4;
    // 65 samples a side make 64 cells. The formula stays between 0 and 1, and height_scale turns
    // that into world height.
    std::vector<float> heights(65 * 65);
    for (int z = 0; z < 65; ++z)
        for (int x = 0; x < 65; ++x) heights[static_cast<std::size_t>(z * 65 + x)] = 0.5f + 0.5f * std::sin(0.3f * x) * std::cos(0.2f * z);
    ASSERT_TRUE(terrain.set_heights(65, 65, std::move(heights)));

    struct Case { int quality; float pixel_error; float drawn_error; };
    // The levels the game picks (2 to 5) draw the terrain at the game's own pixel error.
    const Case cases[] = {{5, 5, 5}, {5, 20, 20}, {5, 40, 40}, {0, 5, 20}, {1, 10, 30}, {2, 10, 10}, {3, 40, 40}};
    for (const Case& c : cases) {
        renderer.set_quality(c.quality);
        terrain.pixel_error = c.pixel_error;
        frame();
        // The expected count comes from the terrain's own mesh, so no number is fixed here. It
        // works because nothing else is in the scene and the sun casts no shadows.
        EXPECT_EQ(renderer.stats().triangles, static_cast<long>(terrain.mesh_for_pixel_error(c.drawn_error)->triangle_count()))
            << "quality " << c.quality << ", pixel error " << c.pixel_error;
        EXPECT_EQ(renderer.stats().draw_calls, 1);
    }
    // If every error gave the same mesh, the loop above would pass without proving anything.
    EXPECT_GT(terrain.mesh_for_pixel_error(5)->triangle_count(), terrain.mesh_for_pixel_error(40)->triangle_count());
}

TEST_F(SceneRendererTest, StatsCountInstancedDrawCallsAndTriangles) {
    camera({0, 10, -30}, {0, 0, 0});
    sun({50, 30, 0});  // no shadows: only the main pass is counted
    const bt::MeshPtr box = bt::Mesh::box(glm::vec3(1));
    const bt::MeshPtr ball = bt::Mesh::sphere(0.5f, 12, 8);
    const auto paint = material({0.9f, 0.5f, 0.2f, 1});
    const auto other = material({0.2f, 0.5f, 0.9f, 1});
    // The ten boxes share one mesh and one material and so become one instanced call; the balls
    // make the second.
    for (int i = 0; i < 10; ++i) object(box, paint, {static_cast<float>(i) - 5.0f, 0, 0});
    for (int i = 0; i < 3; ++i) object(ball, other, {static_cast<float>(i), 2, 0});
    frame();
    EXPECT_EQ(renderer.stats().draw_calls, 2);
    EXPECT_EQ(renderer.stats().triangles, 10L * 12 + 3L * static_cast<long>(ball->triangle_count()));

    object(box, paint, {0, 0, -60});  // behind the camera: culled
    auto glass = material({1, 1, 1, 0.5f}, bt::Shading::Transparent);
    // The two panes share mesh and material too, yet each takes its own call: 2 + 2 = 4.
    object(box, glass, {0, 0, 2});
    object(box, glass, {1, 0, 2});    // transparent ones are drawn one by one, farthest first
    frame();
    EXPECT_EQ(renderer.stats().draw_calls, 4);
    // Ten painted boxes and two panes make 12 boxes of 12 triangles; the culled one is not
    // counted.
    EXPECT_EQ(renderer.stats().triangles, 12L * 12 + 3L * static_cast<long>(ball->triangle_count()));

    // The sun's shadow pass adds its own calls at a quality with shadows.
    bt::Light* light = engine.find_object_of_type<bt::Light>();
    ASSERT_NE(light, nullptr);
    light->shadows = true;
    frame();
    // Only more than before is asked, so the test does not depend on how the shadow pass groups
    // its casters.
    EXPECT_GT(renderer.stats().draw_calls, 4);
    // The light still asks for shadows, but level 2 draws none, so the count returns to that of
    // the main pass.
    renderer.set_quality(2);
    frame();
    EXPECT_EQ(renderer.stats().draw_calls, 4);
}

TEST_F(SceneRendererTest, LinesAndParticlesAreDrawnAndCounted) {
    bt::Camera& cam = camera({0, 1, -5}, {0, 1, 0});
    bt::GameObject& line_object = engine.create_object("Leash");
    auto& line = line_object.add_component<bt::LineRenderer>();
    // Two points make one segment, drawn as a quad of two triangles.
    line.set_positions({{-2, 1, 0}, {2, 1, 0}});
    line.width = 0.3f;
    line.color = {1.0f, 0.9f, 0.0f, 1};
    frame();
    EXPECT_EQ(renderer.stats().draw_calls, 1);
    EXPECT_EQ(renderer.stats().triangles, 2);
    // Sampled halfway between the line's middle and its right end, so the band must really have
    // length.
    const glm::vec4 band = target->at(screen(cam, {1, 1, 0}));
    EXPECT_GT(band.r, 0.8f);
    EXPECT_GT(band.g, 0.7f);
    EXPECT_LT(band.b, 0.2f);

    bt::GameObject& emitter = engine.create_object("Sparks");
    emitter.transform().set_position({0, 0, 2});
    auto& sparks = emitter.add_component<bt::ParticleSystem>();
    // Keeps the system from emitting by itself, so that exactly the 25 particles below are
    // counted.
    sparks.play_on_awake = false;
    sparks.start_speed = 1;
    sparks.emit(25);
    ASSERT_EQ(sparks.particle_count(), 25u);
    frame();
    EXPECT_EQ(renderer.stats().draw_calls, 2);
    // Two triangles for the line and two for each particle, 52 in all; the whole system takes one
    // call.
    EXPECT_EQ(renderer.stats().triangles, 2 + 2 * 25);
    emitter.set_active(false);  // hidden systems are not drawn
    frame();
    EXPECT_EQ(renderer.stats().draw_calls, 1);
}

TEST_F(SceneRendererTest, DeviceQualityLevelChoosesThePreset) {
    bt::Device& device = engine.add_service<bt::Device>(true);
    camera({0, 6, -6}, {0, 0, 0});
    sun({80, 0, 0}, 1.0f, true);
    object(bt::Mesh::plane({30, 30}), material({0.8f, 0.8f, 0.8f, 1}), {0, 0, 0});
    object(bt::Mesh::box(glm::vec3(1)), material({0.3f, 0.3f, 0.9f, 1}), {0, 1.5f, 0});
    renderer.set_quality(2);  // chosen before the first frame: kept over the device's initial level
    frame();
    // One call for the plane and one for the box. The sun asks for shadows, but level 2 has none.
    EXPECT_EQ(renderer.stats().draw_calls, 2);
    device.set_quality_level(3);  // a change of the device's level takes over
    frame();
    EXPECT_EQ(renderer.stats().draw_calls, 4);  // the casters into the shadow map, then the view
    // The device now decides: its new level replaces the 2 set by hand at the start.
    device.set_quality_level(1);
    frame();
    EXPECT_EQ(renderer.stats().draw_calls, 2);
}

TEST_F(SceneRendererTest, EveryFeatureAtEveryQualityLeavesNoGlError) {
    camera({0, 3, -10}, {0, 0, 0});
    sun({50, 30, 0}, 1.0f, true);
    sun({20, 200, 0}, 0.3f);
    for (int i = 0; i < 12; ++i) {  // more lamps than the shader takes
        bt::GameObject& lamp = engine.create_object("Lamp");
        lamp.transform().set_position({static_cast<float>(i) - 6.0f, 1, 0});
        lamp.add_component<bt::Light>().range = 4;
    }
    settings->skybox = sky_material({0.5f, 0.7f, 0.9f, 1});
    settings->fog = true;
    auto coat = material({1, 1, 1, 1});
    const auto checker = bt::Texture::checker("Coat", 16, 16, 4, {0.9f, 0.6f, 0.3f, 1}, {0.5f, 0.3f, 0.1f, 1});
    coat->set_main_texture(checker);
    // The same picture in both slots makes one surface use two texture inputs.
    coat->set_texture("_EmissionMap", checker);
    object(bt::Mesh::capsule(0.5f, 2), coat, {0, 1, 0});
    object(bt::Mesh::box(glm::vec3(1)), material({1, 1, 1, 0.4f}, bt::Shading::Transparent), {2, 1, 0});
    // An object without a material must be drawn without a GL error as well.
    object(bt::Mesh::box(glm::vec3(1)), nullptr, {-2, 1, 0});
    auto& mirrored = object(bt::Mesh::box(glm::vec3(1)), material({0.2f, 0.9f, 0.2f, 1}), {-4, 1, 0});
    // A negative scale turns the winding of the triangles around, which matters wherever back
    // faces are culled.
    mirrored.transform().set_local_scale({-1, 1, 1});
    auto& terrain = engine.create_object("Terrain").add_component<bt::Terrain>();
    terrain.transform().set_position({-50, -1, -50});
    auto& line = engine.create_object("Line").add_component<bt::LineRenderer>();
    line.set_positions({{-3, 0.5f, 0}, {0, 2, 0}, {3, 0.5f, 0}});
    // Closes the line from the last point to the first, giving three segments from three points.
    line.loop = true;
    auto& rain = engine.create_object("Rain").add_component<bt::ParticleSystem>();
    rain.transform().set_position({0, 8, 0});
    rain.transform().set_euler_angles({90, 0, 0});
    rain.start_speed = 12;
    // Half a second is run ahead so that there are drops to draw in the first frame.
    rain.simulate(0.5f);

    // glGetError hands out one recorded error at a time, so it is called until none is left.
    // Otherwise an error from the setup would be blamed on level 0.
    while (glGetError() != GL_NO_ERROR) {
    }
    for (int quality = 0; quality < 6; ++quality) {
        renderer.set_quality(quality);
        // The first frame after a change of level may have to create GL objects; the second draws
        // with them in place. An error from either is caught below.
        frame();
        frame();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "quality " << quality;
        // A renderer that skipped its work would raise no error either, so a minimum of calls is
        // asked too.
        EXPECT_GT(renderer.stats().draw_calls, 6) << "quality " << quality;
    }
}

TEST_F(SceneRendererTest, DrawBeforeInitDrawsNothingAndSaysSo) {
    // A second renderer, on which init is never called; the fixture's own is already set up.
    bt::frontend::SceneRenderer fresh;
    camera({0, 1, -5}, {0, 1, 0});
    // Earlier messages are dropped, so the line found below must come from this draw.
    bt::Log::clear_capture();
    fresh.draw(engine, target->size());
    EXPECT_EQ(fresh.stats().draw_calls, 0);
    bool told = false;
    // Looks for a part of the message only, so the words around it may change.
    for (const std::string& line : bt::Log::captured()) told |= line.find("before a successful init") != std::string::npos;
    EXPECT_TRUE(told);
}

// Behind a panel the window shows the frame from before the camera's flag went up, dimmed:
// what moves or hides after that does not show until the flag goes down again.
TEST_F(SceneRendererTest, AHeldFrameShowsTheWorldFromBeforeThePanelDimmed) {
    bt::Camera& cam = camera({0, 1, -5}, {0, 1, 0});
    cam.clear_color = {0.1f, 0.1f, 0.8f, 1};
    sun({50, 30, 0});
    bt::MeshRenderer& box = object(bt::Mesh::box(glm::vec3(1.5f)), material({0.9f, 0.1f, 0.1f, 1}), {0, 1, 0});
    const glm::vec3 middle = screen(cam, {0, 1, 0});
    const glm::vec4 live = pixel(cam, {0, 1, 0});
    ASSERT_GT(live.r, 2.0f * live.b) << "the red box is in the middle";
    EXPECT_FALSE(renderer.stats().held_frame);

    // The panel hides the box and cuts the view; the frame held is the one with the box.
    cam.hold_last_frame = true;
    box.game_object().set_active(false);
    cam.far_clip_plane = 5;
    const glm::vec4 held = pixel(cam, {0, 1, 0});
    EXPECT_TRUE(renderer.stats().held_frame);
    EXPECT_EQ(renderer.stats().draw_calls, 0) << "nothing of the world is drawn behind the panel";
    EXPECT_NEAR(held.r, live.r * bt::frontend::HeldFrame::kBrightness, 0.02f);
    EXPECT_NEAR(held.b, live.b * bt::frontend::HeldFrame::kBrightness, 0.02f);
    const glm::vec4 sky = target->read()[0];
    EXPECT_NEAR(sky.b, 0.8f * bt::frontend::HeldFrame::kBrightness, 0.02f) << "the clear colour, dimmed";

    // Frames later it is still the same picture.
    renderer.draw(engine, target->size());
    EXPECT_NEAR(target->at(middle).r, held.r, 0.01f);

    // The panel closes: the live view, without the box.
    cam.hold_last_frame = false;
    const glm::vec4 after = pixel(cam, {0, 1, 0});
    EXPECT_FALSE(renderer.stats().held_frame);
    EXPECT_NEAR(after.b, 0.8f, 0.02f);
    EXPECT_LT(after.r, 0.2f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A panel up before any frame was drawn (the first frame of a scene) shows the world as drawn,
// dimmed, and holds it from then on.
TEST_F(SceneRendererTest, APanelUpBeforeAnyFrameDimsTheFirstOneDrawn) {
    bt::Camera& cam = camera({0, 1, -5}, {0, 1, 0});
    cam.clear_color = {0.1f, 0.1f, 0.8f, 1};
    cam.hold_last_frame = true;
    const glm::vec4 first = frame()[0];
    EXPECT_NEAR(first.b, 0.8f * bt::frontend::HeldFrame::kBrightness, 0.02f);
    cam.clear_color = {0.8f, 0.1f, 0.1f, 1};
    const glm::vec4 second = frame()[0];
    EXPECT_NEAR(second.b, 0.8f * bt::frontend::HeldFrame::kBrightness, 0.02f) << "the held frame, not the new colour";
    EXPECT_TRUE(renderer.stats().held_frame);
}

// At half scale the world is drawn into a quarter of the pixels and stretched over the
// viewport: the box is still where it projects, and the sky still fills the top.
TEST_F(SceneRendererTest, HalfRenderScaleDrawsAQuarterOfThePixelsInPlace) {
    bt::Camera& cam = camera({0, 1, -5}, {0, 1, 0});
    sun({50, 30, 0});
    object(bt::Mesh::box(glm::vec3(1.5f)), material({0.9f, 0.1f, 0.1f, 1}), {0, 1, 0});
    renderer.governor().set_fixed(0.5f);
    const glm::vec4 box = pixel(cam, {0, 1, 0});
    EXPECT_EQ(renderer.stats().render_size, glm::ivec2(kWidth / 2, kHeight / 2));
    EXPECT_FLOAT_EQ(renderer.stats().render_scale, 0.5f);
    EXPECT_GT(box.r, 0.3f);
    EXPECT_GT(box.r, 2.0f * box.g);
    renderer.governor().set_fixed(1.0f);
    frame();
    EXPECT_EQ(renderer.stats().render_size, glm::ivec2(kWidth, kHeight));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Frames that miss at the lowest scale take the quality down one step at a time: the shadows
// stay until the last step, and come back first when the frames have room again.
TEST_F(SceneRendererTest, SlowFramesTakeTheShadowsLastAndGiveThemBackFirst) {
    bt::Camera& cam = camera({0, 6, -6}, {0, 0, 0});
    bt::Light& light = sun({80, 0, 0}, 1.0f, true);
    settings->ambient_color = {0.2f, 0.2f, 0.2f, 1};
    object(bt::Mesh::plane({30, 30}), material({0.8f, 0.8f, 0.8f, 1}), {0, 0, 0});
    const glm::vec3 box_centre(0, 1.5f, 0);
    object(bt::Mesh::box(glm::vec3(1)), material({0.3f, 0.3f, 0.9f, 1}), box_centre);
    const glm::vec3 dir = light.transform().forward();
    const glm::vec3 under = box_centre + dir * (box_centre.y / -dir.y);
    const glm::vec3 open(3.5f, 0, 0.5f);
    renderer.set_quality(5);
    bt::frontend::RenderScaleGovernor& governor = renderer.governor();
    auto windows = [&](double ms, int n) {
        for (int i = 0; i < n * bt::frontend::RenderScaleGovernor::kWindow; ++i) governor.add_frame(ms);
    };
    auto shadowed = [&] { return brightness(pixel(cam, under)) < brightness(pixel(cam, open)) * 0.6f; };

    windows(50.0, 4);  // down to the lowest scale
    ASSERT_EQ(governor.scale(), bt::frontend::RenderScaleGovernor::kLowest);
    for (int drop = 1; drop <= 2; ++drop) {
        windows(50.0, bt::frontend::RenderScaleGovernor::kStuckWindows);
        EXPECT_TRUE(shadowed()) << "drop " << drop;
        EXPECT_EQ(renderer.stats().quality_drop, drop);
    }
    EXPECT_GT(renderer.stats().shadow_map_size, 0);
    EXPECT_LT(renderer.stats().shadow_map_size, bt::frontend::QualityPreset::for_level(5).shadow_map_size);
    windows(50.0, bt::frontend::RenderScaleGovernor::kStuckWindows);
    EXPECT_FALSE(shadowed());
    EXPECT_EQ(renderer.stats().shadow_map_size, 0);
    windows(8.0, bt::frontend::RenderScaleGovernor::kCalmWindows);
    EXPECT_TRUE(shadowed());
    EXPECT_EQ(renderer.stats().quality_drop, 2);
}
