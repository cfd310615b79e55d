/*
 * Builds a sphere of directions once in init and draws it with a single indexed call per draw. The
 * sky material supplies the tint, turn, exposure and perhaps a picture, while the FrameView
 * supplies the camera and fog. A generated cloud texture made in init takes the picture's place
 * when the material has none. draw changes the culling and depth state for the dome and then sets
 * it to fixed values rather than to whatever the caller had, so init must have succeeded and the
 * caller must expect those values.
 */
#include "frontend/render3d/sky_renderer.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "frontend/render3d/frame_view.h"
#include "frontend/render3d/gpu_cache.h"
#include "frontend/render3d/procedural_textures.h"
#include "frontend/render3d/shaders.h"
#include "frontend/render3d/surface_pass.h"

namespace bt::frontend {

namespace {
constexpr int kSlices = 32;   // around
constexpr int kStacks = 16;   // nadir to zenith
}

SkyRenderer::~SkyRenderer() {
    // GL ignores the name 0 here, so a renderer whose init failed early can still be destroyed.
    glDeleteVertexArrays(1, &vao_);
    GLuint buffers[] = {vertices_, indices_};
    glDeleteBuffers(2, buffers);
}

bool SkyRenderer::init(std::string& error) {
    if (!program_.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    view_proj_rotation_ = program_.uniform("u_view_proj_rotation");
    sky_rotation_ = program_.uniform("u_sky_rotation");
    sky_color_ = program_.uniform("u_sky_color");
    sky_tex_ = program_.uniform("u_sky_tex");
    panorama_ = program_.uniform("u_panorama");
    sun_direction_ = program_.uniform("u_sun_direction");
    sun_color_ = program_.uniform("u_sun_color");
    fog_on_ = program_.uniform("u_fog_on");
    fog_color_ = program_.uniform("u_fog_color");

    // A unit sphere of directions with lat-long uvs; the seam's vertices are doubled (u 0 and 1).
    std::vector<float> data;
    // Both loops include their end value, giving 17 rows of 33 vertices. Row 0 has v 0 and
    // latitude -90 degrees, straight down; row 16 has v 1, straight up.
    for (int s = 0; s <= kStacks; ++s) {
        const float v = static_cast<float>(s) / kStacks;
        const float lat = (v - 0.5f) * 3.14159265f;
        for (int i = 0; i <= kSlices; ++i) {
            const float u = static_cast<float>(i) / kSlices;
            const float lon = u * 6.2831853f;
            const float x = std::cos(lat) * std::sin(lon), y = std::sin(lat), z = std::cos(lat) * std::cos(lon);
            data.insert(data.end(), {x, y, z, u, v});
        }
    }
    std::vector<std::uint32_t> index;
    for (int s = 0; s < kStacks; ++s)
        for (int i = 0; i < kSlices; ++i) {
            // a and b are neighbours in row s, with c and d right above them in the next row. For
            // s 1 and i 0 they are 33, 34, 66 and 67. The 512 cells give 3072 indices.
            const std::uint32_t a = static_cast<std::uint32_t>(s * (kSlices + 1) + i), b = a + 1,
                                c = a + kSlices + 1, d = c + 1;
            index.insert(index.end(), {a, c, b, b, c, d});
        }
    index_count_ = static_cast<GLsizei>(index.size());
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &indices_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index.size() * sizeof(std::uint32_t)), index.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    // The uvs go to attribute 2 and attribute 1 stays unused; these locations have to match the
    // vertex shader's.
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);

    clouds_ = make_cloud_texture(256, 128);
    return clouds_ != nullptr;
}

void SkyRenderer::draw(const Material& sky, const FrameView& view, const glm::vec3& sun_direction,
                       const glm::vec3& sun_color, GpuCache& cache, PassStats& stats) {
    program_.use();
    // Going through mat3 drops the view's translation, so the dome stays centred on the eye and
    // moving the camera never brings it nearer.
    const glm::mat4 rotation_only = view.projection * glm::mat4(glm::mat3(view.view));
    glUniformMatrix4fv(view_proj_rotation_, 1, GL_FALSE, glm::value_ptr(rotation_only));
    const float turn = glm::radians(sky.get_float("_Rotation", 0.0f));
    const glm::mat4 spin = glm::rotate(glm::mat4(1.0f), turn, glm::vec3(0, 1, 0));
    glUniformMatrix4fv(sky_rotation_, 1, GL_FALSE, glm::value_ptr(spin));
    const float exposure = sky.get_float("_Exposure", 1.0f);
    glUniform3f(sky_color_, sky.color.r * exposure, sky.color.g * exposure, sky.color.b * exposure);
    const TexturePtr picture = sky.main_texture();
    // The shader is told which kind of texture it gets, because unit 0 holds either the picture or
    // the clouds.
    glUniform1f(panorama_, picture ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, cache.texture(picture ? picture : clouds_));
    glUniform1i(sky_tex_, 0);
    const float sun_len = glm::length(sun_direction);
    // Flipped to point at the sun and scaled to length 1. A zero direction stays zero instead of
    // being divided by its zero length.
    const glm::vec3 to_sun = sun_len > 0.0f ? -sun_direction / sun_len : glm::vec3(0.0f);
    glUniform3fv(sun_direction_, 1, glm::value_ptr(to_sun));
    glUniform3fv(sun_color_, 1, glm::value_ptr(sun_color));
    glUniform1f(fog_on_, view.fog ? 1.0f : 0.0f);
    glUniform3fv(fog_color_, 1, glm::value_ptr(view.fog_color));

    // The camera is inside the sphere, so culling is off and the triangles' winding does not
    // matter.
    glDisable(GL_CULL_FACE);
    // The dome lies on the far plane, where its depth equals the cleared depth; GL_LESS would
    // reject it there.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, index_count_, GL_UNSIGNED_INT, nullptr);
    ++stats.draw_calls;
    stats.triangles += index_count_ / 3;
    // Depth writes have to come back on, or a later depth clear would do nothing.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
}

}  // namespace bt::frontend
