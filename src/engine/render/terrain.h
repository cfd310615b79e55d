// Terrain: ground shaped by a heightmap. The map is a grid of samples_x by samples_z heights
// spread evenly over size_x by size_z metres from the object's position (the grid's corner) along
// +x and +z; world height = the object's y + sample * height_scale. The terrain does not rotate
// or scale with its object.
//
// pixel_error is the level-of-detail knob (the largest on-screen error tolerated, in pixels):
// the larger it is, the coarser the grid the renderer draws. mesh_for_pixel_error() keeps every
// step-th sample, the step doubling each time the error doubles above kFinestPixelError, and
// caches each grid it builds.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace bt {

class Terrain : public Component {
    BT_COMPONENT(Terrain, Component)
public:
    static constexpr int kMaxSamples = 4097;         // per side
    static constexpr float kFinestPixelError = 5.0f; // at or below: every sample drawn
    static constexpr int kMaxStep = 64;

    float size_x = 100.0f;   // metres
    float size_z = 100.0f;
    float height_scale = 20.0f;
    float pixel_error = kFinestPixelError;
    float draw_distance = 1000.0f;      // beyond it the terrain is not drawn
    float basemap_distance = 1000.0f;   // beyond it the renderer may use the plain base map
    MaterialPtr material;

    // Replaces the heightmap (row-major: index = z * samples_x + x). Refused, with a log line
    // naming the problem and the old map kept, for fewer than 2 or more than kMaxSamples per
    // side, a size mismatch or a sample that is not finite.
    bool set_heights(int samples_x, int samples_z, std::vector<float> heights);
    int samples_x() const { return samples_x_; }
    int samples_z() const { return samples_z_; }
    const std::vector<float>& heights() const { return heights_; }
    float sample(int x, int z) const;   // clamped to the grid

    // The ground height in world space below (x, z), interpolated between the four samples
    // around it; outside the terrain, the height at the nearest edge. With an unusable size
    // (not a positive number; logged once) the terrain has no extent: the corner sample's height.
    float height_at(float world_x, float world_z) const;

    // The grid step for an error: 1 at or below kFinestPixelError (and, logged once, for NaN).
    static int step_for_pixel_error(float error);
    // The grid in object space for an error (vertices on samples, normals from the slopes,
    // uvs 0..1 over the terrain); empty with an unusable size. Rebuilt when the heights, size
    // or height scale change.
    MeshPtr mesh_for_pixel_error(float error) const;
    MeshPtr mesh() const { return mesh_for_pixel_error(pixel_error); }

private:
    bool sane_size() const;
    MeshPtr build(int step) const;

    int samples_x_ = 2;
    int samples_z_ = 2;
    std::vector<float> heights_ = std::vector<float>(4, 0.0f);

    struct Cached {
        int step;
        MeshPtr mesh;
    };
    mutable std::vector<Cached> cache_;
    mutable float cached_size_x_ = 0.0f, cached_size_z_ = 0.0f, cached_height_scale_ = 0.0f;
    mutable bool warned_size_ = false;
};

}  // namespace bt
