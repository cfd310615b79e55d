// The per-frame draw list: only live renderers, lights, lines and terrains, the nearest point
// lights, cameras by depth, and the scene's render settings.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/terrain.h"
#include "render_test_util.h"

using namespace bt;
using bt::test::logged;

namespace {

// The helpers build small scenes by object name, and the tests compare the lists of names that
// collect_draw_list yields, so one comparison covers both which items were taken and in what
// order. Every crate shares the same box and wood, which lets a test compare pointers.
class DrawListTest : public bt::test::QuietLog {
protected:
    // Returns the renderer already complete, so a test can spoil just the one property it is
    // about.
    MeshRenderer& crate(GameObject& o) {
        auto& r = o.add_component<MeshRenderer>();
        r.mesh = box;
        r.material = wood;
        return r;
    }
    MeshRenderer& crate(const char* name) { return crate(engine.create_object(name)); }
    // The component is left at its defaults, which make it an enabled point light of intensity 1.
    Light& point_light(const char* name, glm::vec3 at) {
        GameObject& o = engine.create_object(name);
        o.transform().set_position(at);
        return o.add_component<Light>();
    }
    std::vector<std::string> renderer_names(const DrawList& list) {
        std::vector<std::string> out;
        for (const DrawItem& d : list.renderers) out.push_back(d.renderer->game_object().name());
        return out;
    }
    std::vector<std::string> light_names(const DrawList& list) {
        std::vector<std::string> out;
        for (const LightItem& l : list.lights) out.push_back(l.light->game_object().name());
        return out;
    }

    Engine engine;
    // Initialised from engine, so it must stay declared after it. The engine owns the service;
    // this is only a reference.
    RenderSettings& settings = engine.add_service<RenderSettings>();
    MeshPtr box = Mesh::box({1, 1, 1});
    MaterialPtr wood = std::make_shared<Material>("Wood");
};

using Names = std::vector<std::string>;

TEST_F(DrawListTest, OnlyLiveRenderersWithAMeshAreDrawn) {
    MeshRenderer& shown = crate("Crate");
    shown.transform().set_position({3, 0, 1});
    shown.transform().set_local_scale({2, 2, 2});
    crate("Ghost").set_enabled(false);
    GameObject& parent = engine.create_object("Shed");
    crate(parent.create_child("Inside"));
    parent.set_active(false);
    GameObject& hidden = engine.create_object("Hidden");
    crate(hidden);
    hidden.set_active(false);
    crate("NoMesh").mesh = nullptr;
    // A box of zero width has a mesh pointer but nothing to draw, and is left out just like a null
    // mesh.
    crate("EmptyMesh").mesh = Mesh::box({0, 1, 1});
    // A missing material does not drop the item: it is listed with a null material, so whoever
    // draws the list has to cope with that.
    crate("NoMaterial").material = nullptr;

    DrawList list = collect_draw_list(engine);
    EXPECT_EQ(renderer_names(list), (Names{"Crate", "NoMaterial"}));
    // Refers into the list, so it is read here, before the list is filled again below.
    const DrawItem& d = list.renderers[0];
    EXPECT_EQ(d.world, shown.transform().local_to_world());
    EXPECT_EQ(d.mesh, box);
    EXPECT_EQ(d.material, wood);
    EXPECT_EQ(list.renderers[1].material, nullptr);

    engine.find_path("/Ghost")->get_component<MeshRenderer>()->set_enabled(true);
    parent.set_active(true);
    collect_draw_list(engine, list);
    // Items keep the order in which the objects were made, not the order in which they were
    // switched on: Ghost, enabled late, comes right after Crate.
    EXPECT_EQ(renderer_names(list), (Names{"Crate", "Ghost", "Inside", "NoMaterial"})) << "switched on and shown";
    destroy(shown.game_object());
    // destroy() takes effect at the end of the frame, so a frame has to pass before the crate
    // leaves the list.
    engine.step(1.0 / 60);
    collect_draw_list(engine, list);
    EXPECT_EQ(renderer_names(list), (Names{"Ghost", "Inside", "NoMaterial"})) << "a destroyed crate is gone";
}

// The limit of 3 applies to point lights only; the sun comes on top of it and first. Seen from the
// origin the usable ones lie at 2 (Near), 7.07 (Reach), 10 (Mid), 30 (Edge) and 50 (Far), so the
// first three are taken. Off and Dark are closer than all of these but disabled or without
// intensity, and must not use up a place.
TEST_F(DrawListTest, DirectionalLightsAndTheNearestPointLights) {
    GameObject& eye = engine.create_object("Eye");
    eye.set_tag("MainCamera");
    eye.add_component<Camera>();
    GameObject& sun = engine.create_object("Sun");
    sun.transform().set_euler_angles({50, -30, 0});
    Light& sun_light = sun.add_component<Light>();
    sun_light.light_type = LightType::Directional;
    sun_light.shadows = true;
    point_light("Far", {0, 0, 50});
    point_light("Near", {0, 0, 2});
    point_light("Off", {0, 0, 1}).set_enabled(false);
    point_light("Mid", {10, 0, 0});
    point_light("Dark", {0, 0, 1.5f}).intensity = 0;
    point_light("Reach", {0, 5, 5});
    point_light("Edge", {30, 0, 0});

    DrawList list;
    collect_draw_list(engine, list, 3);
    EXPECT_EQ(light_names(list), (Names{"Sun", "Near", "Reach", "Mid"}));
    EXPECT_EQ(list.lights[0].type, LightType::Directional);
    EXPECT_TRUE(list.lights[0].shadows);
    // A directional light shines along its object's forward axis.
    EXPECT_NEAR(glm::length(list.lights[0].direction - sun.transform().forward()), 0, 1e-6f);
    EXPECT_EQ(list.lights[1].position, glm::vec3(0, 0, 2));

    // From z = 48 the distances become 2 for Far, 43.3 for Reach, 46 for Near and 49.0 for Mid, so
    // Mid drops out and the order changes.
    eye.transform().set_position({0, 0, 48});
    collect_draw_list(engine, list, 3);
    EXPECT_EQ(light_names(list), (Names{"Sun", "Far", "Reach", "Near"})) << "the camera moved";
    collect_draw_list(engine, list, 0);
    EXPECT_EQ(light_names(list), (Names{"Sun"}));
    // A negative limit counts as zero. Converted to an unsigned count it would turn into a huge
    // one and let every point light in.
    collect_draw_list(engine, list, -2);
    EXPECT_EQ(light_names(list), (Names{"Sun"}));

    // At distance 1 this would be the nearest light of all, but a NaN range makes it unusable: it
    // is logged and takes no place from the other three.
    point_light("Broken", {0, 0, 47}).range = std::nanf("");
    collect_draw_list(engine, list, 3);
    EXPECT_EQ(light_names(list), (Names{"Sun", "Far", "Reach", "Near"}));
    EXPECT_TRUE(logged("Light: Broken has intensity 1.0 and range nan"));
}

TEST_F(DrawListTest, CamerasInDepthOrderAndTheMainOneByTag) {
    auto camera = [&](const char* name, float depth, bool main) -> Camera& {
        GameObject& o = engine.create_object(name);
        if (main) o.set_tag("MainCamera");
        Camera& c = o.add_component<Camera>();
        c.depth = depth;
        return c;
    };
    // The cameras are made in an order that differs from their depths, so the expected -1, 0, 5
    // can only come from sorting.
    Camera& ui = camera("Overlay", 5, false);
    // Tagged, made before "Follow" and lowest in depth, this camera would win on each count if the
    // inactive object were not ruled out.
    GameObject& hidden_main = engine.create_object("HiddenMain");
    hidden_main.set_tag("MainCamera");
    hidden_main.add_component<Camera>().depth = -9;
    hidden_main.set_active(false);
    Camera& main = camera("Follow", 0, true);
    Camera& back = camera("Backdrop", -1, false);
    // Switched off after creation; at depth 1 it would otherwise stand between Follow and Overlay.
    camera("Off", 1, true).set_enabled(false);

    DrawList list = collect_draw_list(engine);
    EXPECT_EQ(list.main_camera, &main);
    EXPECT_EQ(list.main_camera, Camera::main());
    EXPECT_EQ(list.cameras, (std::vector<const Camera*>{&back, &main, &ui}));
}

TEST_F(DrawListTest, LinesInWorldSpaceAndTerrainsAtTheirPixelError) {
    GameObject& gun = engine.create_object("Gun");
    gun.transform().set_position({0, 1, 0});
    auto& laser = gun.add_component<LineRenderer>();
    laser.use_world_space = false;
    // The new points start at the local origin. Point 0 is never set, and so comes out at the
    // gun's own position, (0, 1, 0).
    laser.set_position_count(2);
    laser.set_position(1, {0, 0, 10});
    // With two points the valid indices are 0 and 1. Index 2 is logged and ignored; the line does
    // not grow, as the count of 2 further down confirms.
    laser.set_position(2, {1, 1, 1});
    EXPECT_TRUE(logged("Gun has no position 2 (it has 2)"));
    auto& leash = engine.create_object("Leash").add_component<LineRenderer>();
    leash.set_positions({{1, 0, 0}, {2, 0, 0}, {3, 1, 0}});
    leash.width = 0.02f;
    engine.create_object("Dot").add_component<LineRenderer>().set_position_count(1);

    GameObject& ground = engine.create_object("Ground");
    ground.transform().set_position({-50, 0, -50});
    auto& terrain = ground.add_component<Terrain>();
    std::vector<float> flat(33 * 33, 0.5f);
    ASSERT_TRUE(terrain.set_heights(33, 33, flat));
    terrain.pixel_error = 50;

    DrawList list = collect_draw_list(engine);
    ASSERT_EQ(list.lines.size(), 2u) << "a line of one point draws nothing";
    // All lines share one array of points, and each item marks its own stretch with first and
    // count. Point i of a line is therefore line_points[first + i], already in world space: local
    // (0, 0, 10) on the gun at height 1 becomes (0, 1, 10).
    const LineItem& l0 = list.lines[0];
    ASSERT_EQ(l0.count, 2u);
    EXPECT_EQ(list.line_points[l0.first], glm::vec3(0, 1, 0));
    EXPECT_EQ(list.line_points[l0.first + 1], glm::vec3(0, 1, 10)) << "local points follow the object";
    const LineItem& l1 = list.lines[1];
    EXPECT_EQ(l1.count, 3u);
    EXPECT_EQ(list.line_points[l1.first + 2], glm::vec3(3, 1, 0));
    EXPECT_EQ(l1.width, 0.02f);

    ASSERT_EQ(list.terrains.size(), 1u);
    // Compares pointers: asking the terrain again for the same pixel error has to return the very
    // same mesh, not an equal copy.
    EXPECT_EQ(list.terrains[0].mesh, terrain.mesh_for_pixel_error(50));
    // Flat ground needs little detail. Of the 33 samples along a side every eighth is kept, 32 / 8
    // + 1 = 5.
    EXPECT_EQ(list.terrains[0].mesh->vertex_count(), 5u * 5u);
    EXPECT_EQ(glm::vec3(list.terrains[0].world[3]), glm::vec3(-50, 0, -50));
    ground.set_active(false);
    collect_draw_list(engine, list);
    EXPECT_TRUE(list.terrains.empty());
}

TEST_F(DrawListTest, ReusingTheListReplacesItsContents) {
    crate("Crate");
    point_light("Lamp", {0, 0, 0});
    engine.create_object("Line").add_component<LineRenderer>().set_positions({{0, 0, 0}, {1, 0, 0}});
    DrawList list;
    collect_draw_list(engine, list);
    // Nothing is cleared between the two calls. If the function only appended, each count below
    // would double, line_points to 4 included.
    collect_draw_list(engine, list);
    EXPECT_EQ(list.renderers.size(), 1u);
    EXPECT_EQ(list.lights.size(), 1u);
    EXPECT_EQ(list.lines.size(), 1u);
    EXPECT_EQ(list.line_points.size(), 2u);
    EXPECT_EQ(list.settings, &settings);
}

TEST_F(DrawListTest, EachSceneBringsItsOwnSky) {
    auto sky = std::make_shared<Material>("Sunset", Shading::Sky);
    // The lambda runs when the scene is loaded, not here. It holds references to sky and settings,
    // which both outlive the loads below.
    engine.register_scene(0, "Menu", [&](Scene&) {
        settings.skybox = sky;
        settings.fog = true;
    });
    engine.register_scene(1, "Park", [](Scene& s) { s.create_object("Bench"); });
    engine.load_scene_now(0);
    EXPECT_EQ(RenderSettings::current(), &settings);
    EXPECT_EQ(collect_draw_list(engine).settings->skybox, sky);
    // The builder of "Park" never touches the settings, so the empty sky and the fog switched off
    // come from a reset on scene change. The service object stays the same one, and the reference
    // in the fixture remains good.
    engine.load_scene_now(1);
    EXPECT_EQ(settings.skybox, nullptr) << "the park has no sky of its own";
    EXPECT_FALSE(settings.fog);
}

TEST(RenderReflection, ScriptsReachTheRenderFields) {
    Engine engine;
    GameObject& o = engine.create_object("Laser");
    auto& line = o.add_component<LineRenderer>();
    auto& light = o.add_component<Light>();
    auto& renderer = o.add_component<MeshRenderer>();
    renderer.mesh = Mesh::sphere(1);
    renderer.material = std::make_shared<Material>("Glow");
    std::string error;

    const TypeInfo& lt = LineRenderer::static_type();
    // Writing this field has the same effect as set_position_count(3), as the getter shows. The
    // count reads back as a 64-bit integer.
    ASSERT_TRUE(lt.find_field("position_count")->write(lt.cast(&line), Value(3), error)) << error;
    EXPECT_EQ(line.position_count(), 3);
    EXPECT_EQ(lt.find_field("position_count")->read(lt.cast(&line)).as<int64_t>(), 3);

    const TypeInfo& li = Light::static_type();
    ASSERT_TRUE(li.find_field("intensity")->write(li.cast(&light), Value(2.5), error)) << error;
    // 2.5 is exact in both double and float, so plain equality holds.
    EXPECT_EQ(light.intensity, 2.5f);
    EXPECT_NE(li.find_field("color"), nullptr);

    const TypeInfo& mr = MeshRenderer::static_type();
    // Scripts see the material and the mesh by name. "Glow" was given above, while "Sphere" is the
    // name Mesh::sphere gives its result.
    EXPECT_EQ(mr.find_field("material_name")->read(mr.cast(&renderer)).as<std::string>(), "Glow");
    EXPECT_EQ(mr.find_field("mesh_name")->read(mr.cast(&renderer)).as<std::string>(), "Sphere");
}

}  // namespace
