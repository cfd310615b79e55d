#include "frontend/render3d/surface_pass.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "frontend/render3d/frame_view.h"
#include "frontend/render3d/frustum.h"
#include "frontend/render3d/shaders.h"

namespace bt::frontend {

namespace {
constexpr GLuint kInstanceAttribute = 3;  // model columns at 3..6, normal columns at 7..9
// A map with no colour glows softly with its own picture.
constexpr float kDefaultEmission = 0.25f;

GLuint one_pixel(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const std::uint8_t rgba[4] = {r, g, b, 255};
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}

bool transparent(const Material* m) { return m && m->shading == Shading::Transparent; }
}  // namespace

SurfacePass::~SurfacePass() {
    GLuint buffers[] = {instances_, shadow_instances_, transparent_instances_};
    glDeleteBuffers(3, buffers);
    GLuint textures[] = {white_, black_};
    glDeleteTextures(2, textures);
}

bool SurfacePass::init(std::string& error) {
    if (!surface_.build("surface", shaders::kSurfaceVertex, shaders::kSurfaceFragment, error)) return false;
    if (!shadow_.build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error)) return false;
    GlProgram& p = surface_;
    u_ = {p.uniform("u_view_proj"),     p.uniform("u_shadow_matrix"),  p.uniform("u_color"),
          p.uniform("u_main_tex"),      p.uniform("u_emission_tex"),   p.uniform("u_emission"),
          p.uniform("u_lit"),           p.uniform("u_receive_shadows"), p.uniform("u_eye"),
          p.uniform("u_ambient"),       p.uniform("u_dir_count"),      p.uniform("u_dir_to_light"),
          p.uniform("u_dir_color"),     p.uniform("u_point_count"),    p.uniform("u_point_position"),
          p.uniform("u_point_color"),   p.uniform("u_point_range"),    p.uniform("u_shadow_on"),
          p.uniform("u_shadow_bias"),   p.uniform("u_shadow_map"),     p.uniform("u_fog_on"),
          p.uniform("u_fog_color"),     p.uniform("u_fog_range")};
    shadow_light_view_proj_ = shadow_.uniform("u_light_view_proj");
    surface_.use();
    glUniform1i(u_.main_tex, 0);
    glUniform1i(u_.emission_tex, 1);
    glUniform1i(u_.shadow_map, 2);
    glUseProgram(0);
    white_ = one_pixel(255, 255, 255);
    black_ = one_pixel(0, 0, 0);
    glGenBuffers(1, &instances_);
    glGenBuffers(1, &shadow_instances_);
    glGenBuffers(1, &transparent_instances_);
    default_material_.color = {0.8f, 0.8f, 0.8f, 1.0f};
    return true;
}

void SurfacePass::add(const GpuMesh* mesh, const Material* material, const glm::mat4& world, bool cast_shadows,
                      bool receive_shadows) {
    if (!mesh || mesh->index_count == 0) return;
    items_.push_back({mesh, material, world, mesh->bounds.transformed(world), cast_shadows, receive_shadows});
}

void SurfacePass::build_batches(const std::vector<std::size_t>& order, bool by_material, std::vector<Batch>& batches,
                                GLuint buffer) {
    batches.clear();
    staging_.clear();
    for (std::size_t index : order) {
        const SurfaceItem& item = items_[index];
        const glm::mat3 linear(item.world);
        const bool mirrored = glm::determinant(linear) < 0.0f;
        const bool joins = !batches.empty() && batches.back().item->mesh == item.mesh && batches.back().mirrored == mirrored &&
                           (!by_material || (batches.back().item->material == item.material &&
                                             batches.back().item->receive_shadows == item.receive_shadows &&
                                             !transparent(item.material)));
        if (!joins) batches.push_back({staging_.size(), 0, &item, mirrored});
        ++batches.back().count;
        Instance inst;
        std::memcpy(inst.model, glm::value_ptr(item.world), sizeof inst.model);
        const glm::mat3 normal = glm::inverseTranspose(linear);
        std::memcpy(inst.normal, glm::value_ptr(normal), sizeof inst.normal);
        staging_.push_back(inst);
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(Instance)), staging_.data(),
                 GL_STREAM_DRAW);
}

void SurfacePass::draw_batch(const Batch& batch, GLuint buffer, PassStats& stats) {
    const GpuMesh& mesh = *batch.item->mesh;
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const std::size_t base = batch.first * sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c) {
        const GLuint a = kInstanceAttribute + c;
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(base + c * 4 * sizeof(float)));
        glVertexAttribDivisor(a, 1);
    }
    for (GLuint c = 0; c < 3; ++c) {
        const GLuint a = kInstanceAttribute + 4 + c;
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(base + offsetof(Instance, normal) + c * 3 * sizeof(float)));
        glVertexAttribDivisor(a, 1);
    }
    glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.count));
    ++stats.draw_calls;
    stats.triangles += mesh.triangles * static_cast<long>(batch.count);
}

void SurfacePass::draw_shadows(const FrameView& view, PassStats& stats) {
    const Frustum box(view.light_view_proj);
    order_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const SurfaceItem& item = items_[i];
        if (item.cast_shadows && !transparent(item.material) && box.intersects(item.world_bounds)) order_.push_back(i);
    }
    std::sort(order_.begin(), order_.end(),
              [&](std::size_t a, std::size_t b) { return items_[a].mesh < items_[b].mesh; });
    build_batches(order_, false, batches_, shadow_instances_);
    shadow_.use();
    glUniformMatrix4fv(shadow_light_view_proj_, 1, GL_FALSE, glm::value_ptr(view.light_view_proj));
    // Back faces into the map, pushed a little further: lit faces do not shadow themselves.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    for (const Batch& b : batches_) draw_batch(b, shadow_instances_, stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
}

void SurfacePass::set_frame_uniforms(const FrameView& view, GLuint shadow_map) {
    surface_.use();
    glUniformMatrix4fv(u_.view_proj, 1, GL_FALSE, glm::value_ptr(view.view_proj));
    glUniformMatrix4fv(u_.shadow_matrix, 1, GL_FALSE, glm::value_ptr(view.shadow_matrix));
    glUniform3fv(u_.eye, 1, glm::value_ptr(view.eye));
    glUniform3fv(u_.ambient, 1, glm::value_ptr(view.ambient));
    glUniform1i(u_.dir_count, view.dir_count);
    glUniform3fv(u_.dir_to_light, shaders::kMaxDirectionalLights, glm::value_ptr(view.dir_to_light[0]));
    glUniform3fv(u_.dir_color, shaders::kMaxDirectionalLights, glm::value_ptr(view.dir_color[0]));
    glUniform1i(u_.point_count, view.point_count);
    glUniform3fv(u_.point_position, shaders::kMaxPointLights, glm::value_ptr(view.point_position[0]));
    glUniform3fv(u_.point_color, shaders::kMaxPointLights, glm::value_ptr(view.point_color[0]));
    glUniform1fv(u_.point_range, shaders::kMaxPointLights, view.point_range.data());
    const bool shadows = view.shadows && shadow_map != 0;
    glUniform1f(u_.shadow_on, shadows ? 1.0f : 0.0f);
    glUniform1f(u_.shadow_bias, 0.0005f);
    glUniform1f(u_.fog_on, view.fog ? 1.0f : 0.0f);
    glUniform3fv(u_.fog_color, 1, glm::value_ptr(view.fog_color));
    glUniform2f(u_.fog_range, view.fog_start, view.fog_end);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadow_map : 0);
}

void SurfacePass::set_material(const Material* material, bool receive_shadows, GpuCache& cache) {
    const Material& m = material ? *material : default_material_;
    glUniform4f(u_.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform1f(u_.lit, m.shading == Shading::Lit ? 1.0f : 0.0f);
    glUniform1f(u_.receive_shadows, receive_shadows ? 1.0f : 0.0f);
    const GLuint main = cache.texture(m.main_texture());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, main ? main : white_);
    const GLuint emission = cache.texture(m.get_texture("_EmissionMap"));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, emission ? emission : black_);
    const Color glow = m.get_color("_EmissionColor", Color(kDefaultEmission, kDefaultEmission, kDefaultEmission, 1));
    glUniform3f(u_.emission, glow.r, glow.g, glow.b);
}

void SurfacePass::draw_opaque(const FrameView& view, GpuCache& cache, GLuint shadow_map, PassStats& stats) {
    const Frustum frustum(view.view_proj);
    order_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (!transparent(items_[i].material) && frustum.intersects(items_[i].world_bounds)) order_.push_back(i);
    std::sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
        const SurfaceItem &x = items_[a], &y = items_[b];
        if (x.material != y.material) return x.material < y.material;
        if (x.mesh != y.mesh) return x.mesh < y.mesh;
        return x.receive_shadows < y.receive_shadows;
    });
    build_batches(order_, true, batches_, instances_);
    set_frame_uniforms(view, shadow_map);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    const Material* current = nullptr;
    bool current_receive = false, first = true;
    for (const Batch& b : batches_) {
        if (first || b.item->material != current || b.item->receive_shadows != current_receive) {
            set_material(b.item->material, b.item->receive_shadows, cache);
            current = b.item->material;
            current_receive = b.item->receive_shadows;
            first = false;
        }
        draw_batch(b, instances_, stats);
    }
}

void SurfacePass::draw_transparent(const FrameView& view, GpuCache& cache, GLuint shadow_map, PassStats& stats) {
    const Frustum frustum(view.view_proj);
    order_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (transparent(items_[i].material) && frustum.intersects(items_[i].world_bounds)) order_.push_back(i);
    if (order_.empty()) return;
    auto depth = [&](std::size_t i) { return glm::dot(items_[i].world_bounds.center() - view.eye, view.forward); };
    std::sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) { return depth(a) > depth(b); });
    build_batches(order_, true, batches_, transparent_instances_);
    set_frame_uniforms(view, shadow_map);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Batch& b : batches_) {
        set_material(b.item->material, b.item->receive_shadows, cache);
        draw_batch(b, transparent_instances_, stats);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace bt::frontend
