// SurfacePass: the meshes and terrains of a frame. Items are culled against the view (and,
// for the shadow map, the sun's box), grouped by mesh and material and drawn instanced: one
// draw call per group, so a town of shared boxes costs a few dozen calls. Transparent
// materials are drawn after, farthest first, one call each.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "engine/render/bounds.h"
#include "engine/render/material.h"
#include "frontend/gl/gl_program.h"
#include "frontend/render3d/gpu_cache.h"

namespace bt::frontend {

struct FrameView;

struct SurfaceItem {
    const GpuMesh* mesh = nullptr;
    const Material* material = nullptr;  // null: the default material
    glm::mat4 world{1.0f};
    Bounds world_bounds;
    bool cast_shadows = true;
    bool receive_shadows = true;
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
             bool receive_shadows);

    void draw_shadows(const FrameView& view, PassStats& stats);
    // Needs the textures of the items' materials from `cache`; `shadow_map` 0 without shadows.
    void draw_opaque(const FrameView& view, GpuCache& cache, GLuint shadow_map, PassStats& stats);
    void draw_transparent(const FrameView& view, GpuCache& cache, GLuint shadow_map, PassStats& stats);

    std::size_t item_count() const { return items_.size(); }

private:
    struct Instance {
        float model[16];
        float normal[9];
    };
    struct Batch {
        std::size_t first = 0;  // into the instance buffer
        std::size_t count = 0;
        const SurfaceItem* item = nullptr;  // the first: mesh, material, flags
        bool mirrored = false;
    };
    struct Uniforms {
        GLint view_proj, shadow_matrix, color, main_tex, emission_tex, emission, lit, receive_shadows, eye, ambient,
            dir_count, dir_to_light, dir_color, point_count, point_position, point_color, point_range, shadow_on,
            shadow_bias, shadow_map, fog_on, fog_color, fog_range;
    };

    void set_frame_uniforms(const FrameView& view, GLuint shadow_map);
    void set_material(const Material* material, bool receive_shadows, GpuCache& cache);
    // Uploads the instances of `order` (item indices) into `buffer`, grouped into batches.
    void build_batches(const std::vector<std::size_t>& order, bool by_material, std::vector<Batch>& batches,
                       GLuint buffer);
    void draw_batch(const Batch& batch, GLuint buffer, PassStats& stats);

    GlProgram surface_;
    GlProgram shadow_;
    Uniforms u_{};
    GLint shadow_light_view_proj_ = -1;
    GLuint white_ = 0;   // 1x1 stand-ins for missing textures
    GLuint black_ = 0;
    GLuint instances_ = 0;         // the opaque and transparent instances of the frame
    GLuint shadow_instances_ = 0;  // the casters'
    GLuint transparent_instances_ = 0;

    std::vector<SurfaceItem> items_;
    std::vector<std::size_t> order_;
    std::vector<Instance> staging_;
    std::vector<Batch> batches_;
    Material default_material_{"Default", Shading::Lit};
};

}  // namespace bt::frontend
