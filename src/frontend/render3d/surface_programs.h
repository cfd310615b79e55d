// SurfacePrograms: the surface shader built once for each set of features a batch needs —
// its textures, lighting, the shadow map and fog — so a batch pays only for what it shows.
// Under a software rasteriser every branch of a shader costs its full price, so features are
// left out of the source, not skipped at run time. Variants are built on first use.
#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <memory>
#include <string>

#include "frontend/gl/gl_program.h"

namespace bt::frontend {

namespace surface_feature {
constexpr unsigned kTextured = 1u;   // samples the material's main texture
constexpr unsigned kEmissive = 2u;   // adds the material's emission map
constexpr unsigned kLit = 4u;        // ambient, directional and point lights
constexpr unsigned kShadowed = 8u;   // the sun is looked up in the shadow map (with kLit)
constexpr unsigned kFog = 16u;
constexpr unsigned kPointLit = 32u;  // point lights reach it (with kLit)
constexpr unsigned kAll = 64u;       // the number of feature sets
}  // namespace surface_feature

struct SurfaceUniforms {
    GLint view_proj, shadow_matrix, color, emission, eye, ambient, dir_count, dir_to_light, dir_color, point_count,
        point_position, point_color, point_inverse_range, shadow_bias, fog_color, fog_range;
};

struct SurfaceProgram {
    GlProgram gl;
    SurfaceUniforms u{};
    long frame = -1;  // the frame whose shared uniforms it holds
};

class SurfacePrograms {
public:
    // The texture units of the main texture, the emission map and the shadow map.
    static constexpr GLint kMainUnit = 0, kEmissionUnit = 1, kShadowUnit = 2;

    // The program for `features` (surface_feature bits), built on first use; null (with
    // `error`, once per feature set) when the driver refuses it.
    SurfaceProgram* get(unsigned features, std::string& error);

private:
    std::array<std::unique_ptr<SurfaceProgram>, surface_feature::kAll> programs_;
    std::array<bool, surface_feature::kAll> failed_{};
};

}  // namespace bt::frontend
