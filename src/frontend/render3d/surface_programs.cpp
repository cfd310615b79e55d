/*
 * Turns a set of feature bits into a surface shader, by putting one #define per bit in front of a
 * shared vertex and fragment source. The bits also index the two arrays that hold finished
 * programs and remembered failures, so a set is compiled at most once. A new program gets its
 * uniform locations and texture units before it is stored.
 */
#include "frontend/render3d/surface_programs.h"

#include <utility>

#include "frontend/render3d/shaders.h"

namespace bt::frontend {

SurfaceProgram* SurfacePrograms::get(unsigned features, std::string& error) {
    if (features >= surface_feature::kAll) return nullptr;
    std::unique_ptr<SurfaceProgram>& slot = programs_[features];
    // After a failed build the slot is still empty, so this returns null without compiling again
    // and leaves `error` untouched.
    if (slot || failed_[features]) return slot.get();
    // GLSL ES wants the version directive first, so the defines follow it: features 5 (1 + 4) adds
    // TEXTURED and LIT.
    std::string defines = "#version 300 es\n";
    using namespace surface_feature;
    for (auto [bit, name] : {std::pair{kTextured, "TEXTURED"}, std::pair{kEmissive, "EMISSIVE"},
                             std::pair{kLit, "LIT"}, std::pair{kShadowed, "SHADOWED"}, std::pair{kFog, "FOG"},
                             std::pair{kPointLit, "POINT_LIT"}})
        if (features & bit) defines += std::string("#define ") + name + "\n";
    const std::string vertex = defines + shaders::kSurfaceVertex;
    const std::string fragment = defines + shaders::kSurfaceFragment;
    auto program = std::make_unique<SurfaceProgram>();
    if (!program->gl.build("surface " + std::to_string(features), vertex.c_str(), fragment.c_str(), error)) {
        failed_[features] = true;
        return nullptr;
    }
    GlProgram& p = program->gl;
    // Filled by position, so the order must match the fields of SurfaceUniforms.
    program->u = {p.uniform("u_view_proj"),      p.uniform("u_shadow_matrix"), p.uniform("u_color"),
                  p.uniform("u_emission"),       p.uniform("u_eye"),           p.uniform("u_ambient"),
                  p.uniform("u_dir_count"),      p.uniform("u_dir_to_light"),  p.uniform("u_dir_color"),
                  p.uniform("u_point_count"),    p.uniform("u_point_position"), p.uniform("u_point_color"),
                  p.uniform("u_point_inverse_range"),    p.uniform("u_shadow_bias"),   p.uniform("u_fog_color"),
                  p.uniform("u_fog_range")};
    // glUniform1i acts on the program in use. The units stay with the program, so setting them
    // once is enough.
    p.use();
    glUniform1i(p.uniform("u_main_tex"), kMainUnit);
    glUniform1i(p.uniform("u_emission_tex"), kEmissionUnit);
    glUniform1i(p.uniform("u_shadow_map"), kShadowUnit);
    slot = std::move(program);
    return slot.get();
}

}  // namespace bt::frontend
