// SurfacePass: the meshes and terrains of a frame. Items are culled against the view (and,
// for the shadow map, against the sun's box and the stretch of the view their shadows can
// reach), grouped by mesh and material and drawn instanced: one draw call per group, so a
// town of shared boxes costs a few dozen calls. Opaque groups go small ones first and each
// group nearest first, so the ground and the big slabs come last and the depth test spares
// what they would shade behind the rest. Each group is drawn with the shader variant of the
// features it needs and only the point lights that reach it. Transparent materials are drawn
// after, farthest first, one call each.
#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "engine/render/bounds.h"
#include "engine/render/material.h"
#include "frontend/gl/gl_program.h"
#include "frontend/render3d/gpu_cache.h"
#include "frontend/render3d/shaders.h"
#include "frontend/render3d/surface_programs.h"

namespace bt::frontend {

struct FrameView;
class ShadowCache;
class ShadowMap;

struct SurfaceItem {
    const GpuMesh* mesh = nullptr;
    const Material* material = nullptr;  // null: the default material
    glm::mat4 world{1.0f};
    Bounds world_bounds;
    bool cast_shadows = true;
    bool receive_shadows = true;
    bool mirrored = false;  // a negative scale: the winding flips
    const void* key = nullptr;  // what drew it, stable from frame to frame (for the shadow cache)
};

struct PassStats {
    int draw_calls = 0;
    long triangles = 0;
};

class SurfacePass {
public:
    SurfacePass() = default;
    ~SurfacePass();
    SurfacePass(const SurfacePass&) = delete;
    SurfacePass& operator=(const SurfacePass&) = delete;

    bool init(std::string& error);

    void clear() { items_.clear(); }
    // Adds an item (a null mesh is skipped); each pass culls the items against its own view.
    void add(const GpuMesh* mesh, const Material* material, const glm::mat4& world, bool cast_shadows,
             bool receive_shadows, const void* key = nullptr);

    // Every caster into the bound map.
    void draw_shadows(const FrameView& view, PassStats& stats);
    // The same map with `cache`: its still casters drawn into the cache's map when it is stale,
    // the moving ones over a copy of it in `frame`. Returns the map to sample (the cache's own
    // when nothing moves). `stats` counts what was drawn this frame, `held` every caster the
    // map shows (the still ones as last drawn into the cache).
    GLuint draw_shadows_cached(const FrameView& view, ShadowCache& cache, const ShadowMap& frame, PassStats& stats,
                               PassStats& held);
    // Needs the textures of the items' materials from `cache`; `shadow_map` 0 without shadows.
    void draw_opaque(const FrameView& view, GpuCache& cache, GLuint shadow_map, PassStats& stats);
    void draw_transparent(const FrameView& view, GpuCache& cache, GLuint shadow_map, PassStats& stats);

    std::size_t item_count() const { return items_.size(); }
    // The items (by index, in the order added) the last shadow pass drew.
    const std::vector<std::size_t>& last_casters() const { return casters_; }

private:
    struct Instance {
        float model[16];
        float normal[9];
    };
    struct Batch {
        std::size_t first = 0;  // into the instance buffer
        std::size_t count = 0;
        const SurfaceItem* item = nullptr;  // the first: mesh, material, flags
        Bounds bounds;       // of all its instances
        float size = 0.0f;   // the largest instance's diagonal
        float near = 0.0f;   // the nearest instance's distance from the eye
    };
    // The point lights that reach a batch, as indices into the view's.
    struct LightSet {
        int count = 0;
        std::array<int, shaders::kMaxPointLights> index{};
        bool operator==(const LightSet&) const = default;
    };

    // Uploads the instances of `order` (item indices) into `buffer`, grouped into batches.
    void build_batches(const std::vector<std::size_t>& order, bool by_material, GLuint buffer);
    // Draws `casters` (item indices) into the bound map, batched by mesh.
    void draw_casters(const FrameView& view, const std::vector<std::size_t>& casters, PassStats& stats);
    void draw_batch(const Batch& batch, GLuint buffer, PassStats& stats);
    // Draws batches_ (their instances in `buffer`), each with the surface variant it needs.
    void draw_lit(const FrameView& view, GpuCache& cache, GLuint shadow_map, GLuint buffer, PassStats& stats);
    unsigned features_of(const Batch& batch, const LightSet& lights, const FrameView& view, GpuCache& cache,
                         GLuint shadow_map) const;
    LightSet lights_of(const Batch& batch, const FrameView& view) const;
    void set_frame_uniforms(SurfaceProgram& program, const FrameView& view) const;
    void set_material(const SurfaceProgram& program, const Material* material, GpuCache& cache);
    void set_lights(const SurfaceProgram& program, const LightSet& lights, const FrameView& view) const;
    float distance_to_eye(const Bounds& b, const FrameView& view) const;

    SurfacePrograms programs_;
    GlProgram shadow_;
    GLint shadow_light_view_proj_ = -1;
    GLuint white_ = 0;   // 1x1 stand-ins for missing textures
    GLuint black_ = 0;
    GLuint instances_ = 0;         // the opaque and transparent instances of the frame
    GLuint shadow_instances_ = 0;  // the casters'
    GLuint transparent_instances_ = 0;
    long pass_ = 0;                // counts the lit passes, for the programs' shared uniforms
    bool told_program_ = false;

    std::vector<SurfaceItem> items_;
    std::vector<std::size_t> order_;
    std::vector<std::size_t> casters_;
    std::vector<std::size_t> still_, moving_;
    std::vector<const void*> still_keys_;
    PassStats still_drawn_;  // what the cache's map held when last drawn
    std::vector<float> distance_;  // per item, from the eye, for the pass being drawn
    std::vector<int> view_lights_; // the point lights (of the view's) whose reach is in view
    std::vector<Instance> staging_;
    std::vector<Batch> batches_;
    Material default_material_{"Default", Shading::Lit};
};

}  // namespace bt::frontend
