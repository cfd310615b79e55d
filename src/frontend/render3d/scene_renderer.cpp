/*
 * Draws one frame of the world from the engine's scenes into the framebuffer bound on entry.
 * draw() settles the quality and size, collects a draw list, and from it builds the view, lights
 * and surfaces that the passes share; the shadow map comes first, then the world in an offscreen
 * target, then the stretch to the destination. The target's picture outlives the call, so a later
 * frame can show it dimmed instead of drawing. init() must have succeeded before draw() does
 * anything.
 */
#include "frontend/render3d/scene_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/asset_cache.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/terrain.h"
#include "frontend/render3d/actor_pose.h"
#include "frontend/render3d/frame_view.h"
#include "frontend/render3d/gpu_cache.h"
#include "frontend/render3d/held_frame.h"
#include "frontend/render3d/line_batch.h"
#include "frontend/render3d/particle_batch.h"
#include "frontend/render3d/procedural_textures.h"
#include "frontend/render3d/quality_preset.h"
#include "frontend/render3d/scaled_target.h"
#include "frontend/render3d/shadow_map.h"
#include "frontend/render3d/sky_renderer.h"
#include "frontend/render3d/surface_pass.h"

namespace bt::frontend {

namespace {
constexpr int kSweepEvery = 300;  // frames between freeing the GL objects of dead assets

glm::vec3 rgb(const Color& c, float scale = 1.0f) { return glm::vec3(c.r, c.g, c.b) * scale; }

// The camera drawn: the main one, or else the last one drawn over the others.
const Camera* drawn_camera(const DrawList& list) {
    if (list.main_camera) return list.main_camera;
    return list.cameras.empty() ? nullptr : list.cameras.back();
}

// Clamping the point into the box gives the box's nearest point, so the distance is 0 inside it.
// For a box from 0 to 10 on each axis, the point (13, 4, 5) is 3 away.
float distance_to(const Bounds& b, const glm::vec3& p) {
    return glm::distance(glm::clamp(p, b.min, b.max), p);
}
}  // namespace

// What lasts between frames. level_preset follows the chosen level, while preset is worked out
// afresh from it in each draw that gets past the early checks.
struct SceneRenderer::Impl {
    GpuCache cache;
    SurfacePass surfaces;
    SkyRenderer sky;
    LineBatch lines;
    ParticleBatch particles;
    ShadowMap shadow;
    ScaledTarget target;
    HeldFrame held;
    ActorPose pose;
    DrawList list;
    QualityPreset level_preset = QualityPreset::for_level(QualityPreset::kLevels - 1);
    QualityPreset preset = level_preset;  // the level's, less the governor's drop
    RenderScaleGovernor governor;
    int level = QualityPreset::kLevels - 1;
    bool level_set = false;        // by set_quality() before the device was first read
    int device_level = -1;         // the device's level last seen
    bool ready = false;
    bool told_not_ready = false;
    // Shared by the scene target and the shadow map: once either has been refused and logged,
    // neither is logged again.
    bool told_target = false;
    long frame = 0;
    int asset_unloads = 0;         // the asset cache's unloads last seen
    float pixel_ratio = 1.0f;      // device pixels to the point
    Material terrain_material{"Terrain", Shading::Lit};

    void build_view(FrameView& v, const Camera& camera, glm::ivec2 size) const;
    void add_lights(FrameView& v, const glm::vec3& fallback_ambient) const;
    void add_surfaces(const FrameView& v);
    const LightItem* sun() const;
    void leave_state(GLuint destination, glm::ivec2 viewport) const;
};

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}
SceneRenderer::~SceneRenderer() = default;

const SceneRenderer::Stats& SceneRenderer::stats() const { return stats_; }

// Stops at the first part that fails, with ready still false, so draw() then returns without
// drawing.
bool SceneRenderer::init(std::string& error) {
    Impl& m = *impl_;
    m.ready = false;
    if (!m.surfaces.init(error) || !m.sky.init(error) || !m.lines.init(error) || !m.particles.init(error) ||
        !m.held.init(error)) {
        if (!error.starts_with("render3d: ")) error = "render3d: " + error;
        return false;
    }
    m.terrain_material.set_main_texture(make_grass_texture(128));
    m.ready = true;
    return true;
}

// A level set before the first draw wins over the device's level as first read; a later change of
// the device's level replaces it.
void SceneRenderer::set_quality(int level) {
    impl_->level = std::clamp(level, 0, QualityPreset::kLevels - 1);
    impl_->level_preset = QualityPreset::for_level(impl_->level);
    impl_->governor.set_ceiling(impl_->level_preset.render_scale);
    impl_->level_set = true;
}

RenderScaleGovernor& SceneRenderer::governor() { return impl_->governor; }

void SceneRenderer::set_pixel_ratio(float ratio) { impl_->pixel_ratio = ratio > 0.0f ? ratio : 1.0f; }

// The first directional light that casts shadows, else the first directional one, else null. The
// pointer leads into list.lights, so it is good only until the list is cleared or collected again.
const LightItem* SceneRenderer::Impl::sun() const {
    const LightItem* first = nullptr;
    for (const LightItem& l : list.lights) {
        if (l.type != LightType::Directional) continue;
        if (l.shadows) return &l;
        if (!first) first = &l;
    }
    return first;
}

// The camera looks along its own +z. The size must have a height above 0, because the aspect
// divides by it.
void SceneRenderer::Impl::build_view(FrameView& v, const Camera& camera, glm::ivec2 size) const {
    const Transform& t = camera.transform();
    const glm::quat r = t.rotation();
    v.eye = t.position();
    v.forward = r * glm::vec3(0, 0, 1);
    v.right = r * glm::vec3(1, 0, 0);
    v.up = r * glm::vec3(0, 1, 0);
    v.near_clip = camera.effective_near();
    // The far plane stays at least 1 beyond the near one, since the projection divides by their
    // difference. A far clip of 1000 at level 0, with a share of 0.4, becomes 400.
    v.far_clip = std::max(v.near_clip + 1.0f, camera.effective_far() * preset.draw_distance);
    v.field_of_view = camera.effective_field_of_view();
    v.aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    v.view = camera.view_matrix();
    // The engine's own projection, with the far plane where this quality stops drawing.
    v.projection = glm::perspectiveLH_NO(glm::radians(v.field_of_view), v.aspect, v.near_clip, v.far_clip);
    v.view_proj = v.projection * v.view;
    v.culling_mask = camera.culling_mask;
}

// Leaves the state the UI expects to set for itself.
void SceneRenderer::Impl::leave_state(GLuint destination, glm::ivec2 viewport) const {
    glBindVertexArray(0);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    glBindFramebuffer(GL_FRAMEBUFFER, destination);
    glViewport(0, 0, viewport.x, viewport.y);
}

void SceneRenderer::Impl::add_lights(FrameView& v, const glm::vec3& fallback_ambient) const {
    v.ambient = fallback_ambient;
    // The sun takes slot 0 ahead of the loop because the shadow map is fitted to this same light.
    // Directions are negated: the list has the way the light travels, the view the way back to it.
    if (const LightItem* s = sun()) {
        v.dir_to_light[0] = -glm::normalize(s->direction);
        v.dir_color[0] = rgb(s->color, s->intensity);
        v.dir_count = 1;
    }
    const LightItem* main_sun = sun();
    for (const LightItem& l : list.lights) {
        if (l.type == LightType::Directional) {
            // The sun is skipped by address, not by value, so a second light with equal settings
            // still counts.
            if (&l == main_sun || v.dir_count >= shaders::kMaxDirectionalLights) continue;
            v.dir_to_light[static_cast<std::size_t>(v.dir_count)] = -glm::normalize(l.direction);
            v.dir_color[static_cast<std::size_t>(v.dir_count)] = rgb(l.color, l.intensity);
            ++v.dir_count;
        } else if (v.point_count < std::min(shaders::kMaxPointLights, preset.max_point_lights)) {
            // Whatever isn't directional goes in as a point light, in list order, until the
            // smaller of the shader's and the preset's limits is reached.
            const auto i = static_cast<std::size_t>(v.point_count++);
            v.point_position[i] = l.position;
            v.point_color[i] = rgb(l.color, l.intensity);
            v.point_range[i] = l.range;
        }
    }
}

void SceneRenderer::Impl::add_surfaces(const FrameView& v) {
    surfaces.clear();
    for (const DrawItem& item : list.renderers) {
        if (!v.draws_layer(item.layer)) continue;
        // An item without a renderer both casts and receives shadows.
        const bool cast = item.renderer ? item.renderer->cast_shadows : true;
        const bool receive = item.renderer ? item.renderer->receive_shadows : true;
        surfaces.add(cache.mesh(item.mesh), item.material.get(), item.world, cast, receive);
    }
    for (const TerrainItem& item : list.terrains) {
        if (!v.draws_layer(item.layer) || !item.terrain) continue;
        const Terrain& terrain = *item.terrain;
        // The quality coarsens the terrain's own level of detail.
        MeshPtr mesh = preset.terrain_error_scale == 1.0f
                           ? item.mesh
                           : terrain.mesh_for_pixel_error(terrain.pixel_error * preset.terrain_error_scale);
        // A null or empty mesh gives null here, and the terrain is then left out.
        const GpuMesh* gpu = cache.mesh(mesh);
        if (!gpu) continue;
        // Measured to the nearest point of the world-space box rather than its centre, so a large
        // terrain the camera stands on is at distance 0 and stays.
        if (distance_to(gpu->bounds.transformed(item.world), v.eye) > terrain.draw_distance) continue;
        surfaces.add(gpu, item.material ? item.material.get() : &terrain_material, item.world, true, true);
    }
}

void SceneRenderer::draw(Engine& engine, glm::ivec2 viewport) {
    Impl& m = *impl_;
    // Cleared before the early returns, so a frame that draws nothing doesn't report the last
    // one's counts.
    stats_ = {};
    if (!m.ready) {
        if (!m.told_not_ready) log("SceneRenderer: draw() before a successful init(); nothing is drawn");
        m.told_not_ready = true;
        return;
    }
    if (viewport.x <= 0 || viewport.y <= 0) return;

    // The level is applied only when it differs from the one last seen, so a level from
    // set_quality() isn't overwritten every frame.
    if (const Device* device = engine.service<Device>(); device && device->quality_level() != m.device_level) {
        const bool first = m.device_level < 0;
        m.device_level = device->quality_level();
        if (!first || !m.level_set) {
            m.level = m.device_level;
            m.level_preset = QualityPreset::for_level(m.level);
            m.governor.set_ceiling(m.level_preset.render_scale);
        }
    }
    // Derived from the level's own preset each time, so steps don't pile up and a drop of 0 brings
    // everything back. Ultra at a drop of 2 has 2 point lights, a 1024 shadow map and a shadow
    // distance of 48.
    m.preset = m.level_preset.stepped_down(m.governor.quality_drop());
    stats_.render_scale = m.governor.scale();
    stats_.quality_drop = m.governor.quality_drop();
    const double max_pixels = RenderScaleGovernor::max_pixels_for(viewport, m.pixel_ratio);
    // For example, 1200 x 2400 at pixel ratio 3 has a base of about 800 x 1600, and at scale 0.5
    // the world is drawn at about 400 x 800.
    stats_.render_size = RenderScaleGovernor::scaled_size(viewport, m.governor.scale(), max_pixels);

    GLint bound = 0;
    // The destination is asked for, not assumed to be 0, because the passes below bind
    // framebuffers of their own and the picture must end up in the caller's.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    const GLuint destination = static_cast<GLuint>(bound);
    // Scissor and colour mask also limit clears, so values left by an earlier user would leave
    // parts of the buffers untouched.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    collect_draw_list(engine, m.list, std::min(shaders::kMaxPointLights, m.preset.max_point_lights));
    const Camera* camera = drawn_camera(m.list);
    if (!camera) {
        // With no camera the destination gets a default camera's clear colour, and the held frame
        // stays as it was.
        const Color c = Camera().clear_color;
        glViewport(0, 0, viewport.x, viewport.y);
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }

    // Behind a full-screen panel: the frame from before it, dimmed, and no world drawn at all.
    if (camera->hold_last_frame && m.held.holds(viewport)) {
        glBindFramebuffer(GL_FRAMEBUFFER, destination);
        // This path returns before target.ensure(), which would delete the kept picture if the
        // scale had changed since. The picture is stretched to the viewport whatever size it was
        // drawn at.
        m.held.draw(m.target.texture(), viewport, HeldFrame::kBrightness);
        m.leave_state(destination, viewport);
        m.list.clear();
        stats_.held_frame = true;
        return;
    }

    // The world at its share of the viewport's pixels (all of them at scale 1), offscreen, then
    // stretched over the viewport. Only a driver that refuses the target draws it in place.
    glm::ivec2 size = RenderScaleGovernor::scaled_size(viewport, m.governor.scale(), max_pixels);
    std::string target_error;
    const bool offscreen = m.target.ensure(size, target_error);
    if (!offscreen) {
        if (!m.told_target) log("SceneRenderer: ", target_error, "; drawing at full size, without a held frame");
        m.told_target = true;
        // In place there is no stretch afterwards, so the viewport, projection and reported size
        // must all be the full one.
        size = viewport;
    }
    stats_.render_size = size;

    FrameView view;
    m.build_view(view, *camera, size);
    const RenderSettings* settings = m.list.settings;
    m.add_lights(view, settings ? rgb(settings->ambient_color) : glm::vec3(0.2f));
    if (settings && settings->fog) {
        // Linear fog that is complete by the far plane, so nothing pops out of the clip.
        view.fog = true;
        view.fog_color = rgb(settings->fog_color);
        // With a far clip of 500 at level 1 (share 0.5), fog set from 50 to 300 runs from 50 to
        // 250. The start is capped by the end so that the range never turns around.
        view.fog_end = std::min(settings->fog_end, view.far_clip);
        view.fog_start = std::min(settings->fog_start, view.fog_end);
    }

    // Posing must come before add_surfaces(), which passes on each item's world matrix.
    m.pose.apply(m.list.renderers, engine.time());
    m.add_surfaces(view);

    PassStats stats;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Depth writes must be on before the clear below too, since a depth clear obeys the mask.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    const LightItem* sun = m.sun();
    GLuint shadow_map = 0;
    // The sun may be a light without shadows, when no directional light casts them, so its own
    // flag is checked as well as the preset's.
    if (m.preset.shadows && sun && sun->shadows) {
        std::string error;
        if (m.shadow.ensure(m.preset.shadow_map_size, error)) {
            m.shadow.fit(view, sun->direction, m.preset.shadow_distance);
            m.shadow.begin();
            m.surfaces.draw_shadows(view, stats);
            // Only the shadow pass has counted so far, so these are its own numbers; the later
            // passes add to the same counters, and the totals at the end include them.
            stats_.shadow_draw_calls = stats.draw_calls;
            stats_.shadow_triangles = stats.triangles;
            stats_.shadow_map_size = m.shadow.size();
            // Set only once the map has been drawn; if it is refused, the view says no shadows and
            // the texture name stays 0.
            view.shadows = true;
            shadow_map = m.shadow.texture();
        } else if (!m.told_target) {
            log("SceneRenderer: ", error, "; drawing without shadows");
            m.told_target = true;
        }
    }

    // Needed even when the target was just made, because the shadow pass draws into another
    // framebuffer in between.
    if (offscreen) m.target.bind();
    else glBindFramebuffer(GL_FRAMEBUFFER, destination);
    glViewport(0, 0, size.x, size.y);
    const Color clear = camera->clear_color;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Solid surfaces, sky and lines come before the transparent surfaces and particles, because
    // blending needs what lies behind to be in the colour buffer already.
    m.surfaces.draw_opaque(view, m.cache, shadow_map, stats);
    if (camera->clear == CameraClear::Sky && settings && settings->skybox)
        m.sky.draw(*settings->skybox, view, sun ? sun->direction : glm::vec3(0.0f),
                   sun ? rgb(sun->color, sun->intensity) : glm::vec3(0.0f), m.cache, stats);
    m.lines.draw(m.list, view, stats);
    m.surfaces.draw_transparent(view, m.cache, shadow_map, stats);
    m.particles.draw(engine, view, stats);

    // The frame stays in the target: the frame before a panel raises the camera's flag is the
    // one held. A panel already up without a frame to hold shows this one, dimmed, and holds it.
    if (!offscreen) {
        // A refused target has no picture, so an earlier keep() must not let the next frame take
        // the held path.
        m.held.forget();
    } else if (camera->hold_last_frame) {
        // From the next frame on, the early return shows this same picture for as long as the flag
        // is up and the viewport keeps its size.
        m.held.keep(viewport);
        glBindFramebuffer(GL_FRAMEBUFFER, destination);
        m.held.draw(m.target.texture(), viewport, HeldFrame::kBrightness);
        stats_.held_frame = true;
    } else {
        m.held.keep(viewport);
        m.target.resolve(destination, viewport);
    }
    m.leave_state(destination, viewport);

    // After a low-memory unload the GL copies of what nobody uses go at once, not at the next sweep.
    const AssetCache* assets = engine.service<AssetCache>();
    // Comparing counts instead of reading a flag catches an unload that happened while frames were
    // held or skipped.
    if (assets && assets->unloads() != m.asset_unloads) {
        m.asset_unloads = assets->unloads();
        const GpuCache::Swept swept = m.cache.sweep();
        log("SceneRenderer: freed ", swept.meshes, " meshes and ", swept.textures, " textures on the GPU (",
            swept.bytes / 1024, " KB); ", m.cache.mesh_count() + m.cache.texture_count(), " kept (",
            m.cache.bytes() / 1024, " KB)");
    } else if (++m.frame % kSweepEvery == 0) {
        // Sweeping waits until the passes are done, since the surfaces were added with pointers to
        // the cache's meshes.
        m.cache.sweep();
    }
    m.list.clear();  // its pointers are only good until the game runs again
    stats_.draw_calls = stats.draw_calls;
    stats_.triangles = stats.triangles;
}

}  // namespace bt::frontend
