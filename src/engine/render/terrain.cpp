/*
 * Stores a checked heightmap and turns it into ground heights and grid meshes. set_heights()
 * accepts or refuses a map as a whole, so the other methods can count on at least two finite
 * samples per side. height_at() interpolates the full map, while mesh_for_pixel_error() picks a
 * step, then reuses a cached grid or has build() make one. The size fields are public and can
 * change at any time, so sane_size() is asked at each use and the cache compares them with the
 * values it was filled under.
 */
#include "engine/render/terrain.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace bt {

// The sample counts are exposed through their getters because they must always match the length of
// heights_; set_heights() changes all three together.
BT_REFLECT(Terrain) {
    t.field("size_x", &Terrain::size_x)
        .field("size_z", &Terrain::size_z)
        .field("height_scale", &Terrain::height_scale)
        .field("pixel_error", &Terrain::pixel_error)
        .field("draw_distance", &Terrain::draw_distance)
        .field("basemap_distance", &Terrain::basemap_distance)
        .property("samples_x", &Terrain::samples_x)
        .property("samples_z", &Terrain::samples_z);
}

// Every check comes before the first assignment, so a refusal leaves the old map and its cached
// meshes intact.
bool Terrain::set_heights(int samples_x, int samples_z, std::vector<float> heights) {
    const std::string& name = game_object().name();
    if (samples_x < 2 || samples_z < 2 || samples_x > kMaxSamples || samples_z > kMaxSamples) {
        log("Terrain: ", name, " heightmap of ", samples_x, " x ", samples_z, " samples is outside 2..", kMaxSamples,
            " per side; the old map is kept");
        return false;
    }
    std::size_t expected = static_cast<std::size_t>(samples_x) * static_cast<std::size_t>(samples_z);
    if (heights.size() != expected) {
        log("Terrain: ", name, " heightmap has ", heights.size(), " samples where ", samples_x, " x ", samples_z,
            " needs ", expected, "; the old map is kept");
        return false;
    }
    for (std::size_t i = 0; i < heights.size(); ++i)
        if (!std::isfinite(heights[i])) {
            log("Terrain: ", name, " heightmap sample ", i, " (x ", i % samples_x, ", z ", i / samples_x,
                ") is not a number; the old map is kept");
            return false;
        }
    samples_x_ = samples_x;
    samples_z_ = samples_z;
    heights_ = std::move(heights);
    // Cached grids are looked up by step, and mesh_for_pixel_error() compares only size and height
    // scale, so new heights would go unnoticed without this. Meshes already handed out stay alive
    // through their own pointers.
    cache_.clear();
    return true;
}

float Terrain::sample(int x, int z) const {
    x = std::clamp(x, 0, samples_x_ - 1);
    z = std::clamp(z, 0, samples_z_ - 1);
    return heights_[static_cast<std::size_t>(z) * samples_x_ + x];
}

// A height scale of zero or below is accepted; only the two sizes must be positive.
bool Terrain::sane_size() const {
    bool ok = std::isfinite(size_x) && std::isfinite(size_z) && size_x > 0.0f && size_z > 0.0f &&
              std::isfinite(height_scale);
    if (ok) {
        // Re-arms the warning, so a size that turns bad again later is logged again.
        warned_size_ = false;
    } else if (!warned_size_) {
        warned_size_ = true;
        log("Terrain: ", game_object().name(), " has size ", size_x, " x ", size_z, " and height scale ", height_scale,
            "; sizes must be positive numbers. It has no extent and no mesh until they are");
    }
    return ok;
}

// Works on the full map whatever the pixel error, so a coarse mesh can lie a little above or below
// the returned height.
float Terrain::height_at(float world_x, float world_z) const {
    glm::vec3 origin = transform().position();
    if (!sane_size()) return origin.y + sample(0, 0) * (std::isfinite(height_scale) ? height_scale : 0.0f);
    // Position as a fraction of the extent, then in sample units. With size 100 and 5 samples, 30
    // metres in gives 0.3 * 4 = 1.2: cell 1, fraction 0.2.
    float gx = std::clamp((world_x - origin.x) / size_x, 0.0f, 1.0f) * static_cast<float>(samples_x_ - 1);
    float gz = std::clamp((world_z - origin.z) / size_z, 0.0f, 1.0f) * static_cast<float>(samples_z_ - 1);
    // std::clamp lets NaN through, and converting NaN to int is undefined.
    if (std::isnan(gx)) gx = 0.0f;
    if (std::isnan(gz)) gz = 0.0f;
    // On the far edge gx equals samples_x_ - 1, which has no right neighbour. Taking the cell
    // before it with a fraction of 1 gives the last sample exactly.
    int x0 = std::min(static_cast<int>(gx), samples_x_ - 2);
    int z0 = std::min(static_cast<int>(gz), samples_z_ - 2);
    float fx = gx - static_cast<float>(x0), fz = gz - static_cast<float>(z0);
    // Interpolates along x on the two rows, then between the rows along z.
    float near_row = sample(x0, z0) + (sample(x0 + 1, z0) - sample(x0, z0)) * fx;
    float far_row = sample(x0, z0 + 1) + (sample(x0 + 1, z0 + 1) - sample(x0, z0 + 1)) * fx;
    return origin.y + (near_row + (far_row - near_row) * fz) * height_scale;
}

int Terrain::step_for_pixel_error(float error) {
    if (std::isnan(error)) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            log("Terrain: pixel error is not a number; drawing every sample");
        }
        return 1;
    }
    if (error <= kFinestPixelError) return 1;
    int step = 1;
    // An error of 12 gives 2.4, one doubling, step 2; 20 gives 4, two doublings, step 4. The
    // kMaxStep test also ends the loop for an infinite error, which halving never reduces.
    for (float e = error / kFinestPixelError; e >= 2.0f && step < kMaxStep; e *= 0.5f) step *= 2;
    return step;
}

MeshPtr Terrain::mesh_for_pixel_error(float error) const {
    // Any change of size or scale makes all cached steps stale, so they are dropped together.
    if (cached_size_x_ != size_x || cached_size_z_ != size_z || cached_height_scale_ != height_scale) {
        cache_.clear();
        cached_size_x_ = size_x;
        cached_size_z_ = size_z;
        cached_height_scale_ = height_scale;
    }
    int step = step_for_pixel_error(error);
    // Steps past the grid's size all give the same two-by-two corners; share one mesh.
    step = std::min(step, std::max(samples_x_, samples_z_) - 1);
    // Different errors often lead to the same step and then get the same mesh; at most a handful
    // of steps exist, so a linear search is enough.
    for (const Cached& c : cache_)
        if (c.step == step) return c.mesh;
    MeshPtr mesh = build(step);
    cache_.push_back({step, mesh});
    return mesh;
}

MeshPtr Terrain::build(int step) const {
    auto mesh = std::make_shared<Mesh>("Terrain " + game_object().name());
    // The empty mesh is cached like any other.
    if (!sane_size()) return mesh;
    // The kept columns and rows: every step-th sample, and always the far edge.
    auto kept = [step](int samples) {
        std::vector<int> out;
        // With 10 samples and step 4 this keeps 0, 4, 8 and 9, so the last cell may be narrower.
        // At least two entries always result, since there are at least two samples.
        for (int i = 0; i < samples - 1; i += step) out.push_back(i);
        out.push_back(samples - 1);
        return out;
    };
    std::vector<int> xs = kept(samples_x_), zs = kept(samples_z_);
    // Spacing of the full map, not of the kept samples, so a vertex stays in the same place at
    // every step.
    float cell_x = size_x / static_cast<float>(samples_x_ - 1), cell_z = size_z / static_cast<float>(samples_z_ - 1);
    std::size_t count = xs.size() * zs.size();
    mesh->positions.reserve(count);
    mesh->normals.reserve(count);
    mesh->uvs.reserve(count);
    for (std::size_t j = 0; j < zs.size(); ++j) {
        for (std::size_t i = 0; i < xs.size(); ++i) {
            int x = xs[i], z = zs[j];
            mesh->positions.push_back({static_cast<float>(x) * cell_x, sample(x, z) * height_scale,
                                       static_cast<float>(z) * cell_z});
            // The slope across the neighbouring kept samples.
            int xl = i > 0 ? xs[i - 1] : x, xr = i + 1 < xs.size() ? xs[i + 1] : x;
            // At a border the missing neighbour is replaced by the sample itself, giving a
            // one-sided slope. The other neighbour always exists, so the divisions below never
            // have a zero span.
            int zb = j > 0 ? zs[j - 1] : z, zf = j + 1 < zs.size() ? zs[j + 1] : z;
            float dhdx = (sample(xr, z) - sample(xl, z)) * height_scale / (static_cast<float>(xr - xl) * cell_x);
            float dhdz = (sample(x, zf) - sample(x, zb)) * height_scale / (static_cast<float>(zf - zb) * cell_z);
            // The upward normal of y = h(x, z) is (-dh/dx, 1, -dh/dz). A rise of 1 metre per metre
            // along x gives about (-0.71, 0.71, 0).
            mesh->normals.push_back(glm::normalize(glm::vec3(-dhdx, 1.0f, -dhdz)));
            mesh->uvs.push_back({static_cast<float>(x) / static_cast<float>(samples_x_ - 1),
                                 static_cast<float>(z) / static_cast<float>(samples_z_ - 1)});
        }
    }
    auto at = [&](std::size_t i, std::size_t j) { return static_cast<std::uint32_t>(j * xs.size() + i); };
    mesh->indices.reserve((xs.size() - 1) * (zs.size() - 1) * 6);
    // Wound to face up (+y): cross(b - a, c - a) points up for (x0z0, x0z1, x1z0).
    for (std::size_t j = 0; j + 1 < zs.size(); ++j)
        for (std::size_t i = 0; i + 1 < xs.size(); ++i)
            mesh->indices.insert(mesh->indices.end(),
                                 {at(i, j), at(i, j + 1), at(i + 1, j), at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
    mesh->recalculate_bounds();
    return mesh;
}

}  // namespace bt
