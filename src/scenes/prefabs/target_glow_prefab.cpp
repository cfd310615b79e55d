/*
 * Makes target highlights from one plane mesh and one transparent material, both created in the
 * constructor and reused by each dress call. The material's picture is computed pixel by pixel
 * from disc_alpha. Because the material is shared, changing its colour changes the discs of all
 * dressed targets.
 */
#include "scenes/prefabs/target_glow_prefab.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "game/effects/TargetGlow.h"

using namespace bt;

namespace {
constexpr Color kLight{1.0f, 0.88f, 0.35f, 0.9f};  // warm gold: apart from the grass, the paving and the cyan rings

TexturePtr disc_picture() {
    const int n = TargetGlowFactory::kDiscPixels;
    // Filled with 255, so the picture is white throughout and only the alpha byte is rewritten
    // below.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(n * n * 4), 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Samples at pixel centres, mapped to -1..1: with 64 pixels, x = 0 gives -0.984 and x
            // = 63 gives 0.984, which keeps the disc symmetric.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(n) * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(n) * 2.0f - 1.0f;
            const float a = TargetGlowFactory::disc_alpha(std::sqrt(u * u + v * v));
            rgba[static_cast<std::size_t>((y * n + x) * 4 + 3)] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    return Texture::from_pixels("Target Glow Disc", n, n, std::move(rgba));
}
}  // namespace

float TargetGlowFactory::disc_alpha(float r) {
    // Covers the picture's corners, where r reaches about 1.39; the negated test also turns NaN
    // into 0.
    if (!(r < 1.0f)) return 0.0f;
    const float ring = std::exp(-std::pow((r - 0.72f) / 0.16f, 2.0f));
    const float fill = 0.25f * (1.0f - r);
    const float edge = std::min(1.0f, (1.0f - r) / 0.12f);  // fades to nothing at the rim
    // At the centre this gives about 0.25; at r = 0.72 the ring peaks, giving 0.85 + 0.07 = 0.92.
    return std::clamp((ring * 0.85f + fill) * edge, 0.0f, 1.0f);
}

TargetGlowFactory::TargetGlowFactory()
    : disc_(Mesh::plane({1.0f, 1.0f})), light_(std::make_shared<Material>("Target Glow", Shading::Transparent)) {
    light_->color = kLight;
    light_->set_main_texture(disc_picture());
}

TargetGlow& TargetGlowFactory::dress(GameObject& holder, GameObject& look, GameObject& ground, float diameter) {
    GameObject& disc = ground.create_child("Target_Glow");
    disc.transform().set_local_position({0, kLift, 0});
    // The shared mesh is one unit across, so the scale is the diameter itself, in the ground
    // object's space.
    disc.transform().set_local_scale({diameter, 1.0f, diameter});
    auto& r = disc.add_component<MeshRenderer>();
    r.mesh = disc_;
    r.material = light_;
    r.cast_shadows = false;
    r.receive_shadows = false;
    disc.set_active(false);

    auto& glow = holder.add_component<TargetGlow>();
    glow.look = Ref<GameObject>(&look);
    glow.ring = Ref<GameObject>(&disc);
    return glow;
}
