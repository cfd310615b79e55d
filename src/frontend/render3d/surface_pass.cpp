/*
 * Turns the list of items gathered by add() into instanced draws for the sun's depth map and for
 * the view. Each pass runs the same path: cull items_ into a list of indices, sort it, let
 * build_batches() cut it into runs and upload their instances, then issue one draw_batch() per
 * run. The scratch vectors order_, distance_, staging_ and batches_ are shared by the passes, so a
 * pass has to draw its batches before the next one builds its own. Batches point into items_,
 * which must not change in between. init() has to succeed first, and the shadow map is drawn
 * before the lit passes that sample it.
 */
#include "frontend/render3d/surface_pass.h"

#include <algorithm>
#include <cstring>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "engine/core/log.h"
#include "frontend/render3d/frame_view.h"
#include "frontend/render3d/frustum.h"
#include "frontend/render3d/shadow_cache.h"
#include "frontend/render3d/shadow_map.h"

namespace bt::frontend {

namespace {
constexpr GLuint kInstanceAttribute = 3;  // model columns at 3..6, normal columns at 7..9
// A map with no colour glows softly with its own picture.
constexpr float kDefaultEmission = 0.25f;

// Leaves texture 0 bound on the active unit, so it belongs in setup and not between binding a
// material and drawing.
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

// A null material counts as opaque, which agrees with default_material_ being Lit.
bool transparent(const Material* m) { return m && m->shading == Shading::Transparent; }

// The farthest point of the box from `p`.
float farthest(const Bounds& b, const glm::vec3& p) {
    // On each axis the farther of the two faces wins, whether `p` is inside or outside: with a box
    // from 0 to 4 and p at 1, the larger of 1 and 3 gives 3.
    const glm::vec3 d = glm::max(glm::abs(p - b.min), glm::abs(p - b.max));
    return glm::length(d);
}
}  // namespace

// GL ignores the name 0, so this also works when init() never ran or returned early. The GL
// context must still be current.
SurfacePass::~SurfacePass() {
    GLuint buffers[] = {instances_, shadow_instances_, transparent_instances_};
    glDeleteBuffers(3, buffers);
    GLuint textures[] = {white_, black_};
    glDeleteTextures(2, textures);
}

bool SurfacePass::init(std::string& error) {
    // The variant every lit, shadowed view starts with: a driver that refuses the surface
    // shader says so here rather than in the middle of a frame.
    using namespace surface_feature;
    if (!programs_.get(kTextured | kLit | kShadowed | kFog, error)) return false;
    if (!shadow_.build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error)) return false;
    shadow_light_view_proj_ = shadow_.uniform("u_light_view_proj");
    glUseProgram(0);
    white_ = one_pixel(255, 255, 255);
    black_ = one_pixel(0, 0, 0);
    glGenBuffers(1, &instances_);
    glGenBuffers(1, &shadow_instances_);
    glGenBuffers(1, &transparent_instances_);
    default_material_.color = {0.8f, 0.8f, 0.8f, 1.0f};
    return true;
}

// World bounds and winding are worked out once here and reused by each pass. Mesh and material are
// kept as pointers, so both must outlive the item, until clear() or the last draw.
void SurfacePass::add(const GpuMesh* mesh, const Material* material, const glm::mat4& world, bool cast_shadows,
                      bool receive_shadows, const void* key) {
    if (!mesh || mesh->index_count == 0) return;
    // A negative determinant means an odd number of flipped axes: scale (-1, 1, 1) gives -1 and is
    // mirrored, while (-1, -1, 1) gives +1, a half turn that keeps the winding.
    const bool mirrored = glm::determinant(glm::mat3(world)) < 0.0f;
    items_.push_back(
        {mesh, material, world, mesh->bounds.transformed(world), cast_shadows, receive_shadows, mirrored, key});
}

// Clamping the eye into the box yields the box's nearest point: along one axis, an eye at 10 and a
// box from 2 to 6 give 6, so a distance of 4. An eye inside the box gives 0.
float SurfacePass::distance_to_eye(const Bounds& b, const FrameView& view) const {
    return glm::distance(glm::clamp(view.eye, b.min, b.max), view.eye);
}

// An item is compared with the last batch only, so `order` must already place like items side by
// side. Meshes A A B A become three batches, with first/count 0/2, 2/1 and 3/1.
void SurfacePass::build_batches(const std::vector<std::size_t>& order, bool by_material, GLuint buffer) {
    batches_.clear();
    staging_.clear();
    for (std::size_t index : order) {
        const SurfaceItem& item = items_[index];
        // Winding is one GL state per draw call, so mirrored and plain items cannot share a batch
        // even in the shadow pass. Transparent items are kept apart so that their sorted order
        // survives as draw order.
        const bool joins = !batches_.empty() && batches_.back().item->mesh == item.mesh &&
                           batches_.back().item->mirrored == item.mirrored &&
                           (!by_material || (batches_.back().item->material == item.material &&
                                             batches_.back().item->receive_shadows == item.receive_shadows &&
                                             !transparent(item.material)));
        // The shadow pass leaves distance_ empty, and its batches then take 0.
        const float near = index < distance_.size() ? distance_[index] : 0.0f;
        // `near` starts at the first item's own distance; starting at 0 would pin the minimum
        // below at 0.
        if (!joins) batches_.push_back({staging_.size(), 0, &item, Bounds{}, 0.0f, near});
        Batch& batch = batches_.back();
        ++batch.count;
        batch.bounds.encapsulate(item.world_bounds);
        batch.size = std::max(batch.size, glm::length(item.world_bounds.size()));
        batch.near = std::min(batch.near, near);
        Instance inst;
        std::memcpy(inst.model, glm::value_ptr(item.world), sizeof inst.model);
        if (by_material) {  // the shadow pass needs no normals
            // The inverse transpose keeps normals perpendicular to the surface under uneven scale:
            // scaling x by 2 scales the normal's x by 0.5.
            const glm::mat3 normal = glm::inverseTranspose(glm::mat3(item.world));
            std::memcpy(inst.normal, glm::value_ptr(normal), sizeof inst.normal);
        } else {
            std::memset(inst.normal, 0, sizeof inst.normal);
        }
        staging_.push_back(inst);
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // The whole store is replaced on each call. Draws already issued keep the data they were
    // given, so one buffer can be refilled twice in a frame, as happens when draw_shadows_cached()
    // draws still and then moving casters. An empty order uploads nothing and leaves no batches to
    // draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(Instance)), staging_.data(),
                 GL_STREAM_DRAW);
}

void SurfacePass::draw_batch(const Batch& batch, GLuint buffer, PassStats& stats) {
    const GpuMesh& mesh = *batch.item->mesh;
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Core OpenGL ES 3 draws take no base instance, so the batch's start goes into the attribute
    // pointers instead. An Instance is 25 floats, 100 bytes, so a batch with first = 3 starts at
    // byte 300. The pointers are stored in the mesh's vertex array, which the shadow and lit
    // passes share, hence they are set again for every draw.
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
        // The normal columns follow the 64 bytes of the model matrix: with a base of 300, column 1
        // is at 300 + 64 + 12 = 376.
        glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(base + offsetof(Instance, normal) + c * 3 * sizeof(float)));
        glVertexAttribDivisor(a, 1);
    }
    glFrontFace(batch.item->mirrored ? GL_CCW : GL_CW);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.count));
    ++stats.draw_calls;
    stats.triangles += mesh.triangles * static_cast<long>(batch.count);
}

// The view's light_view_proj, shadowed_view_proj and caster_sweep must be filled in first, which
// ShadowMap::fit() does.
void SurfacePass::draw_shadows(const FrameView& view, PassStats& stats) {
    // A caster counts when it is in the sun's box and its shadow, cast along the sun's rays,
    // can reach the stretch of the view that shows shadows.
    const Frustum box(view.light_view_proj), shown(view.shadowed_view_proj);
    casters_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const SurfaceItem& item = items_[i];
        if (item.cast_shadows && !transparent(item.material) && box.intersects(item.world_bounds) &&
            shown.intersects_swept(item.world_bounds, view.caster_sweep))
            casters_.push_back(i);
    }
    draw_casters(view, casters_, stats);
}

GLuint SurfacePass::draw_shadows_cached(const FrameView& view, ShadowCache& cache, const ShadowMap& frame,
                                        PassStats& stats, PassStats& held) {
    // The still casters are kept by the sun's box alone, so turning the camera leaves the cache
    // as it is; the moving ones as draw_shadows() keeps them.
    const Frustum box(view.light_view_proj), shown(view.shadowed_view_proj);
    cache.next_frame();
    casters_.clear();
    still_.clear();
    moving_.clear();
    still_keys_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const SurfaceItem& item = items_[i];
        if (!item.cast_shadows || transparent(item.material) || !box.intersects(item.world_bounds)) continue;
        // An item without a key cannot be recognised in the next frame, so it is treated as
        // moving. Still casters skip the view test on purpose: the kept map has to serve any
        // camera direction.
        if (item.key && cache.still(item.key, item.mesh, item.world)) {
            still_.push_back(i);
            still_keys_.push_back(item.key);
            casters_.push_back(i);
        } else if (shown.intersects_swept(item.world_bounds, view.caster_sweep)) {
            moving_.push_back(i);
            casters_.push_back(i);
        }
    }
    // still_drawn_ is reset because draw_casters() adds to its counter. It then outlives the
    // frame, so `held` can report the still casters in frames where the kept map is reused and
    // `stats` gains nothing for them.
    if (cache.stale(view.light_view_proj, still_keys_)) {
        cache.map().begin();
        still_drawn_ = {};
        draw_casters(view, still_, still_drawn_);
        stats.draw_calls += still_drawn_.draw_calls;
        stats.triangles += still_drawn_.triangles;
    }
    held.draw_calls += still_drawn_.draw_calls;
    held.triangles += still_drawn_.triangles;
    // With nothing moving the kept map is sampled directly, and `frame` is neither filled nor
    // bound.
    if (moving_.empty()) return cache.map().texture();
    // The texels the moving casters can cover: their boxes in the map, a texel wider all round.
    glm::vec2 low(1.0f), high(-1.0f);
    for (std::size_t i : moving_) {
        const Bounds& b = items_[i].world_bounds;
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 p((corner & 1) ? b.max.x : b.min.x, (corner & 2) ? b.max.y : b.min.y,
                              (corner & 4) ? b.max.z : b.min.z);
            // There is no division by w, which is right only while the sun's projection is
            // orthographic.
            const glm::vec2 clip(view.light_view_proj * glm::vec4(p, 1.0f));
            low = glm::min(low, clip);
            high = glm::max(high, clip);
        }
    }
    const float texels = static_cast<float>(frame.size());
    // Clip -1..1 becomes texel 0..size. In a map of 1024, low = -0.5 gives 256 and then 255 with
    // the margin, and high = 0 gives 512 and then 513. The clamp is needed because a caster's box
    // may stick out of the sun's box.
    const glm::ivec2 from = glm::clamp(glm::ivec2(glm::floor((low * 0.5f + 0.5f) * texels)) - 1, 0, frame.size());
    const glm::ivec2 to = glm::clamp(glm::ivec2(glm::ceil((high * 0.5f + 0.5f) * texels)) + 1, 0, frame.size());
    cache.restore(frame, {from.x, from.y, to.x, to.y});
    // Clearing here would wipe the still casters' depth that was just restored.
    frame.begin(false);
    PassStats moved;
    draw_casters(view, moving_, moved);
    stats.draw_calls += moved.draw_calls;
    stats.triangles += moved.triangles;
    held.draw_calls += moved.draw_calls;
    held.triangles += moved.triangles;
    return frame.texture();
}

void SurfacePass::draw_casters(const FrameView& view, const std::vector<std::size_t>& casters, PassStats& stats) {
    // Sorting a copy leaves casters_ in the order added, as last_casters() promises, and lets
    // still_ and moving_ pass through unchanged.
    order_ = casters;
    std::stable_sort(order_.begin(), order_.end(),
                     [&](std::size_t a, std::size_t b) { return items_[a].mesh < items_[b].mesh; });
    // Without this, build_batches() would read distances left over from an earlier lit pass.
    distance_.clear();
    build_batches(order_, false, shadow_instances_);
    shadow_.use();
    glUniformMatrix4fv(shadow_light_view_proj_, 1, GL_FALSE, glm::value_ptr(view.light_view_proj));
    // Back faces into the map, pushed a little further: lit faces do not shadow themselves.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    for (const Batch& b : batches_) draw_batch(b, shadow_instances_, stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Face culling stays enabled with back faces culled; the lit passes do not set this
    // themselves.
    glCullFace(GL_BACK);
}

void SurfacePass::set_frame_uniforms(SurfaceProgram& program, const FrameView& view) const {
    const SurfaceUniforms& u = program.u;
    glUniformMatrix4fv(u.view_proj, 1, GL_FALSE, glm::value_ptr(view.view_proj));
    glUniformMatrix4fv(u.shadow_matrix, 1, GL_FALSE, glm::value_ptr(view.shadow_matrix));
    glUniform3fv(u.eye, 1, glm::value_ptr(view.eye));
    glUniform3fv(u.ambient, 1, glm::value_ptr(view.ambient));
    glUniform1i(u.dir_count, view.dir_count);
    // The full array is uploaded whatever dir_count says, so the view must hold
    // kMaxDirectionalLights contiguous entries.
    glUniform3fv(u.dir_to_light, shaders::kMaxDirectionalLights, glm::value_ptr(view.dir_to_light[0]));
    glUniform3fv(u.dir_color, shaders::kMaxDirectionalLights, glm::value_ptr(view.dir_color[0]));
    glUniform1f(u.shadow_bias, 0.0005f);
    glUniform3fv(u.fog_color, 1, glm::value_ptr(view.fog_color));
    glUniform2f(u.fog_range, view.fog_start, view.fog_end);
    // Uniform values stay with their program, so this stamp lets draw_lit() skip the upload when
    // it returns to the program within the same pass.
    program.frame = pass_;
}

void SurfacePass::set_material(const SurfaceProgram& program, const Material* material, GpuCache& cache) {
    const Material& m = material ? *material : default_material_;
    glUniform4f(program.u.color, m.color.r, m.color.g, m.color.b, m.color.a);
    const GLuint main = cache.texture(m.main_texture());
    glActiveTexture(GL_TEXTURE0 + SurfacePrograms::kMainUnit);
    glBindTexture(GL_TEXTURE_2D, main ? main : white_);
    const GLuint emission = cache.texture(m.get_texture("_EmissionMap"));
    glActiveTexture(GL_TEXTURE0 + SurfacePrograms::kEmissionUnit);
    glBindTexture(GL_TEXTURE_2D, emission ? emission : black_);
    const Color glow = m.get_color("_EmissionColor", Color(kDefaultEmission, kDefaultEmission, kDefaultEmission, 1));
    glUniform3f(program.u.emission, glow.r, glow.g, glow.b);
}

void SurfacePass::set_lights(const SurfaceProgram& program, const LightSet& lights, const FrameView& view) const {
    std::array<glm::vec3, shaders::kMaxPointLights> position{}, color{};
    std::array<float, shaders::kMaxPointLights> inverse_range{};
    for (int i = 0; i < lights.count; ++i) {
        const auto from = static_cast<std::size_t>(lights.index[static_cast<std::size_t>(i)]);
        const auto to = static_cast<std::size_t>(i);
        position[to] = view.point_position[from];
        color[to] = view.point_color[from];
        // A range of 10 gives 0.1. The fallback avoids dividing by zero, though lights_of()
        // already leaves out lights with no range.
        inverse_range[to] = view.point_range[from] > 0.0f ? 1.0f / view.point_range[from] : 1e30f;
    }
    glUniform1i(program.u.point_count, lights.count);
    if (lights.count == 0) return;
    glUniform3fv(program.u.point_position, lights.count, glm::value_ptr(position[0]));
    glUniform3fv(program.u.point_color, lights.count, glm::value_ptr(color[0]));
    glUniform1fv(program.u.point_inverse_range, lights.count, inverse_range.data());
}

// Measures from each light to the nearest point of the batch's box. The view may hold at most
// kMaxPointLights lights, or `index` would overflow. Indices are added in ascending order and
// unused slots stay 0, so two batches reached by the same lights compare equal in draw_lit().
SurfacePass::LightSet SurfacePass::lights_of(const Batch& batch, const FrameView& view) const {
    LightSet set;
    for (int i : view_lights_) {
        const auto at = static_cast<std::size_t>(i);
        const glm::vec3& p = view.point_position[at];
        if (glm::distance(glm::clamp(p, batch.bounds.min, batch.bounds.max), p) < view.point_range[at])
            set.index[static_cast<std::size_t>(set.count++)] = i;
    }
    return set;
}

// The bits also index the table of programs: a textured, lit batch in the sun's box, without fog
// or point lights, gives 1 + 4 + 8 = 13. Tests use the bounds of the whole batch, so one instance
// in reach switches the feature on for all of them.
unsigned SurfacePass::features_of(const Batch& batch, const LightSet& lights, const FrameView& view,
                                  GpuCache& cache, GLuint shadow_map) const {
    using namespace surface_feature;
    const Material& m = batch.item->material ? *batch.item->material : default_material_;
    unsigned f = 0;
    if (cache.texture(m.main_texture())) f |= kTextured;
    if (cache.texture(m.get_texture("_EmissionMap"))) f |= kEmissive;
    if (m.shading == Shading::Lit) {
        f |= kLit;
        if (lights.count > 0) f |= kPointLit;
        if (view.shadows && shadow_map != 0 && batch.item->receive_shadows &&
            Frustum(view.light_view_proj).intersects(batch.bounds))
            f |= kShadowed;
    }
    // Fog is left out only when even the farthest corner is no farther than fog_start: with a
    // start of 50, a batch ending at 40 goes without.
    if (view.fog && farthest(batch.bounds, view.eye) > view.fog_start) f |= kFog;
    return f;
}

void SurfacePass::draw_lit(const FrameView& view, GpuCache& cache, GLuint shadow_map, GLuint buffer, PassStats& stats) {
    // A new number makes every program's stamp out of date, so each uploads the frame uniforms
    // again on first use in this pass.
    ++pass_;
    const Frustum frustum(view.view_proj);
    view_lights_.clear();
    for (int i = 0; i < view.point_count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const glm::vec3 reach(view.point_range[at]);
        // The light's reach is tested as a cube around it, which may keep a light that just misses
        // the view but drops none that reaches it.
        if (frustum.intersects({view.point_position[at] - reach, view.point_position[at] + reach}))
            view_lights_.push_back(i);
    }
    glActiveTexture(GL_TEXTURE0 + SurfacePrograms::kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, view.shadows ? shadow_map : 0);

    SurfaceProgram* current = nullptr;
    const Material* material = nullptr;
    LightSet lights;
    // Flags are needed beside the remembered values because a null material is a valid one, the
    // default.
    bool material_set = false, lights_set = false;
    for (const Batch& b : batches_) {
        const LightSet reaching = lights_of(b, view);
        const unsigned features = features_of(b, reaching, view, cache, shadow_map);
        std::string error;
        SurfaceProgram* program = programs_.get(features, error);
        if (!program) {
            // Only the first refusal is logged; later batches that need a refused variant are
            // skipped silently and the rest are still drawn.
            if (!told_program_) log("SurfacePass: ", error, "; what needs it is not drawn");
            told_program_ = true;
            continue;
        }
        if (program != current) {
            program->gl.use();
            if (program->frame != pass_) set_frame_uniforms(*program, view);
            current = program;
            // Colour, emission and light uniforms belong to the program, so a switch means sending
            // them again even for the same material.
            material_set = lights_set = false;
        }
        if (!material_set || b.item->material != material) {
            set_material(*program, b.item->material, cache);
            material = b.item->material;
            material_set = true;
        }
        if ((features & surface_feature::kPointLit) && (!lights_set || !(reaching == lights))) {
            set_lights(*program, reaching, view);
            lights = reaching;
            lights_set = true;
        }
        draw_batch(b, buffer, stats);
    }
}

void SurfacePass::draw_opaque(const FrameView& view, GpuCache& cache, GLuint shadow_map, PassStats& stats) {
    const Frustum frustum(view.view_proj);
    order_.clear();
    // Sized to items_ and indexed by item, not by position in order_, because build_batches()
    // looks distances up by item index.
    distance_.assign(items_.size(), 0.0f);
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (!transparent(items_[i].material) && frustum.intersects(items_[i].world_bounds)) {
            order_.push_back(i);
            distance_[i] = distance_to_eye(items_[i].world_bounds, view);
        }
    // The first four keys are the ones build_batches() joins on, so a key added there must be
    // added here too or batches will splinter. Pointer order only brings equal items together.
    // Distance comes last, so each batch's instances run nearest first.
    std::sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
        const SurfaceItem &x = items_[a], &y = items_[b];
        if (x.material != y.material) return x.material < y.material;
        if (x.mesh != y.mesh) return x.mesh < y.mesh;
        if (x.receive_shadows != y.receive_shadows) return x.receive_shadows < y.receive_shadows;
        if (x.mirrored != y.mirrored) return x.mirrored < y.mirrored;
        return distance_[a] < distance_[b];
    });
    build_batches(order_, true, instances_);
    // Batches can be reordered after the upload because each carries its own offset into the
    // buffer. A crate of size 1 at distance 20 is drawn before ground of size 200 at distance 0.
    std::sort(batches_.begin(), batches_.end(), [](const Batch& a, const Batch& b) {
        if (a.size != b.size) return a.size < b.size;
        return a.near < b.near;
    });
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    draw_lit(view, cache, shadow_map, instances_, stats);
}

// Runs after draw_opaque(), whose depth hides what lies behind solid surfaces. Unlike there,
// batches_ is not sorted again, since that would break the farthest-first order.
void SurfacePass::draw_transparent(const FrameView& view, GpuCache& cache, GLuint shadow_map, PassStats& stats) {
    const Frustum frustum(view.view_proj);
    order_.clear();
    distance_.assign(items_.size(), 0.0f);
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (transparent(items_[i].material) && frustum.intersects(items_[i].world_bounds)) order_.push_back(i);
    // Returns before any GL state is touched or buffer uploaded.
    if (order_.empty()) return;
    // Depth is measured along the view direction to the centre of the box: a centre 3 to the side
    // and 4 ahead has depth 4, not 5.
    auto depth = [&](std::size_t i) { return glm::dot(items_[i].world_bounds.center() - view.eye, view.forward); };
    std::sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) { return depth(a) > depth(b); });
    build_batches(order_, true, transparent_instances_);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is still tested but not written, so one transparent surface cannot hide another.
    glDepthMask(GL_FALSE);
    draw_lit(view, cache, shadow_map, transparent_instances_, stats);
    // glClear obeys the depth mask, so leaving it off would also stop later depth clears from
    // working.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace bt::frontend
