// Materials as shared assets with named properties, and the procedural textures.
#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "render_test_util.h"

using namespace bt;
using bt::test::logged;

namespace {

// Adds no state of its own. It is there for the QuietLog constructor, which empties the captured
// log before each test, so logged() matches only lines written by the test that is running.
class MaterialTest : public bt::test::QuietLog {};

TEST_F(MaterialTest, FloatPropertiesByName) {
    Material sky("Sky", Shading::Sky);
    EXPECT_FALSE(sky.has_float("_Rotation"));
    // Values here are stored and read back without arithmetic, so exact float comparison is right
    // and no tolerance is needed.
    EXPECT_EQ(sky.get_float("_Rotation"), 0.0f);
    EXPECT_EQ(sky.get_float("_Rotation", 7.5f), 7.5f) << "a missing property reads as the fallback";
    sky.set_float("_Rotation", 12.5f);
    sky.set_float("_Exposure", 1.3f);
    EXPECT_TRUE(sky.has_float("_Rotation"));
    EXPECT_EQ(sky.get_float("_Rotation"), 12.5f);
    // Setting a name again overwrites its entry. Three sets over two names therefore leave two
    // floats in the size check below.
    sky.set_float("_Rotation", 13.0f);
    EXPECT_EQ(sky.get_float("_Rotation"), 13.0f);
    EXPECT_EQ(sky.get_float("_Exposure"), 1.3f);
    EXPECT_FALSE(sky.has_float("_rotation")) << "names are case-sensitive";
    EXPECT_EQ(sky.floats().size(), 2u);

    // The refused NaN must leave the earlier 13.0 in place, neither storing the NaN nor erasing
    // the property.
    sky.set_float("_Rotation", std::nanf(""));
    EXPECT_EQ(sky.get_float("_Rotation"), 13.0f) << "a NaN is refused";
    EXPECT_TRUE(logged("Sky property _Rotation was set to nan"));
    sky.set_float("", 1.0f);
    EXPECT_TRUE(logged("empty name"));
    // The count is still 2, so the call with the empty name added no entry.
    EXPECT_EQ(sky.floats().size(), 2u);
}

TEST_F(MaterialTest, TexturePropertiesAndTheMainTexture) {
    Material coat("Dog_mat");
    TexturePtr brown = Texture::solid("brown", 2, 2, {0.5f, 0.3f, 0.1f});
    TexturePtr spots = Texture::checker("spots", 4, 4, 1, Color::white(), Color::black());
    // set_main_texture writes the slot named "_MainTex", which is why the plain getter and the
    // named one must agree below. The same texture then goes into a second slot, to show that
    // replacing it there leaves the first alone.
    coat.set_main_texture(brown);
    coat.set_texture("_EmissionMap", brown);
    EXPECT_EQ(coat.main_texture(), brown);
    EXPECT_EQ(coat.get_texture("_MainTex"), brown);
    EXPECT_EQ(coat.get_texture("_EmissionMap"), brown);
    coat.set_texture("_EmissionMap", spots);
    EXPECT_EQ(coat.get_texture("_EmissionMap"), spots);
    EXPECT_EQ(coat.main_texture(), brown) << "properties are separate";
    EXPECT_EQ(coat.get_texture("_BumpMap"), nullptr);
    // Clearing has to remove the entry, since has_texture must then answer false. The main texture
    // keeps its own slot throughout.
    coat.set_texture("_EmissionMap", nullptr);
    EXPECT_FALSE(coat.has_texture("_EmissionMap")) << "a null texture clears the slot";
    EXPECT_TRUE(coat.has_texture("_MainTex"));
}

TEST_F(MaterialTest, ColoursAndKeywords) {
    Material m("Lamp");
    m.set_color("_EmissionColor", {1, 0.8f, 0.2f});
    EXPECT_EQ(m.get_color("_EmissionColor"), Color(1, 0.8f, 0.2f));
    EXPECT_EQ(m.get_color("_Tint", Color::black()), Color::black());
    // One NaN channel is enough to refuse the whole colour. The two zero channels are not taken
    // over either, so the earlier colour reads back complete.
    m.set_color("_EmissionColor", {std::nanf(""), 0, 0});
    EXPECT_EQ(m.get_color("_EmissionColor"), Color(1, 0.8f, 0.2f));
    m.enable_keyword("_EMISSION");
    EXPECT_TRUE(m.is_keyword_enabled("_EMISSION"));
    m.disable_keyword("_EMISSION");
    EXPECT_FALSE(m.is_keyword_enabled("_EMISSION"));
}

TEST_F(MaterialTest, SharedMaterialChangesAllRenderersACopyDoesNot) {
    Engine engine;
    auto sky = std::make_shared<Material>("Sky", Shading::Sky);
    auto& a = engine.create_object("A").add_component<MeshRenderer>();
    auto& b = engine.create_object("B").add_component<MeshRenderer>();
    // Both renderers now refer to the one material object, so a change made through `sky` shows in
    // each without touching the renderers.
    a.material = b.material = sky;
    // The copy has to be taken before _Rotation is set. Only then does its missing _Rotation show
    // that it does not follow later changes to its source.
    MaterialPtr own = sky->copy("Sky (own)");
    sky->set_float("_Rotation", 90);
    EXPECT_EQ(b.material->get_float("_Rotation"), 90);
    EXPECT_FALSE(own->has_float("_Rotation"));
    // The other direction: a write to the copy must not reach the shared material, so renderer A
    // still reads 90 and not 5.
    own->set_float("_Rotation", 5);
    EXPECT_EQ(a.material->get_float("_Rotation"), 90);
    EXPECT_EQ(own->name, "Sky (own)");
    EXPECT_EQ(own->shading, Shading::Sky);
}

TEST_F(MaterialTest, ProceduralTexturesHaveTheirPatterns) {
    // The half alpha of blue tests the rounding to bytes: 0.5 * 255 = 127.5 is expected as 128,
    // where cutting off the fraction would give 127.
    const Color red(1, 0, 0), blue(0, 0, 1, 0.5f);
    TexturePtr solid = Texture::solid("red", 3, 2, red);
    ASSERT_EQ(solid->pixels().size(), 3u * 2u * 4u);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(solid->pixel(x, y), glm::u8vec4(255, 0, 0, 255));

    // The colour follows the parity of x / 2 + y / 2 in whole numbers. Pixel (1, 1) is in cell (0,
    // 0), sum 0, red; (2, 0) is in cell (1, 0), sum 1, blue; (3, 3) is in cell (1, 1), sum 2, red
    // again.
    TexturePtr check = Texture::checker("check", 8, 8, 2, red, blue);
    EXPECT_EQ(check->pixel(0, 0), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(check->pixel(1, 1), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(check->pixel(2, 0), glm::u8vec4(0, 0, 255, 128));
    EXPECT_EQ(check->pixel(0, 2), glm::u8vec4(0, 0, 255, 128));
    EXPECT_EQ(check->pixel(3, 3), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(check->pixel(8, 0), glm::u8vec4(0)) << "out of range";

    // An odd number of rows puts row 2 exactly halfway, 2 / 4 = 0.5, which again rounds up from
    // 127.5 to 128.
    TexturePtr grad = Texture::gradient("sky", 1, 5, Color::black(), Color::white());
    EXPECT_EQ(grad->pixel(0, 0), glm::u8vec4(0, 0, 0, 255)) << "row 0 is the bottom";
    EXPECT_EQ(grad->pixel(0, 2), glm::u8vec4(128, 128, 128, 255));
    EXPECT_EQ(grad->pixel(0, 4), glm::u8vec4(255, 255, 255, 255));
}

TEST_F(MaterialTest, BadTextureSizesAreClampedOrRefused) {
    // Zero and negative sizes are both raised to 1, with one log line for each side, and a usable
    // texture still comes back.
    TexturePtr t = Texture::solid("empty", 0, -4, Color::white());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 1);
    EXPECT_EQ(t->height(), 1);
    EXPECT_TRUE(logged("empty has width 0"));
    EXPECT_TRUE(logged("empty has height -4"));
    EXPECT_EQ(Texture::checker("huge", 100000, 1, 0, Color::white(), Color::black())->width(), Texture::kMaxSize);
    EXPECT_TRUE(logged("huge has checker cell 0"));

    // Unlike the makers above, from_pixels does not adjust bad input but returns null: 2 * 2
    // pixels of 4 bytes need 16, and 15 are given.
    EXPECT_EQ(Texture::from_pixels("short", 2, 2, std::vector<std::uint8_t>(15)), nullptr);
    EXPECT_TRUE(logged("short has 15 bytes of pixels where 2 x 2 RGBA needs 16"));
    EXPECT_TRUE(Texture::from_pixels("exact", 2, 2, std::vector<std::uint8_t>(16)));
}

}  // namespace
