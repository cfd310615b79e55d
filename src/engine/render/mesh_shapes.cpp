// The procedural makers of Mesh: box, sphere, cylinder, capsule and plane. Each checks its
// input (logging what it corrects) and then takes the mesh of those parameters from the
// engine's asset cache, building it only when the cache has none.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/assets/asset_cache.h"
#include "engine/assets/asset_key.h"
#include "engine/core/log.h"
#include "engine/render/mesh.h"

namespace bt {

namespace {

// NaN and infinity fail the isfinite test. Callers chain these checks with ||, so only the first
// bad dimension of a shape is logged.
bool positive_size(const char* shape, const char* what, float value) {
    if (std::isfinite(value) && value > 0.0f) return true;
    log("Mesh: ", shape, " ", what, " ", value, " is not a positive size; the mesh is empty");
    return false;
}

// Callers must use the returned value for both the cache key and the build. A sphere asked for 2
// longitude segments gets 3, and so shares its mesh with one that asked for 3.
int clamp_count(const char* shape, const char* what, int value, int lowest) {
    int clamped = std::clamp(value, lowest, Mesh::kMaxSegments);
    if (clamped != value)
        log("Mesh: ", shape, " ", what, " ", value, " is outside ", lowest, "..", Mesh::kMaxSegments, "; using ",
            clamped);
    return clamped;
}

// Collects vertices and triangles; each triangle is wound so that it faces the way its
// vertices' normals point.
class Builder {
public:
    explicit Builder(std::string name) : mesh_(std::make_shared<Mesh>(std::move(name))) {}

    // Returns the index that triangle() expects. Indices run in order of insertion, which lathe(),
    // cap() and plane() rely on to compute them instead of storing them. `n` need not be unit
    // length but must not be zero, since normalising zero gives NaN.
    std::uint32_t vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        mesh_->positions.push_back(p);
        mesh_->normals.push_back(glm::normalize(n));
        mesh_->uvs.push_back(uv);
        return static_cast<std::uint32_t>(mesh_->positions.size() - 1);
    }

    // The corners must already have been added with vertex(), because their positions and normals
    // are read here.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& p = mesh_->positions;
        const auto& n = mesh_->normals;
        glm::vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
        // A negative dot product means the winding faces against the summed vertex normals, and
        // swapping two corners turns it round. This lets the makers list corners in either order.
        // A triangle with no area gives 0 and keeps the order it came in.
        if (glm::dot(face, n[a] + n[b] + n[c]) < 0.0f) std::swap(b, c);
        mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
    }

    MeshPtr finish() {
        // Bounds are taken once, after the last vertex; a vertex added later would not be covered.
        mesh_->recalculate_bounds();
        return mesh_;
    }

private:
    std::shared_ptr<Mesh> mesh_;
};

MeshPtr empty_mesh(const char* name) { return std::make_shared<Mesh>(name); }

template <typename Build>
MeshPtr cached(const AssetKey& key, Build build) {
    // The key must hold the shape's kind and every parameter that affects the geometry, after
    // clamping, or different shapes would share one mesh. With no current cache, each call builds
    // a separate mesh.
    if (AssetCache* cache = AssetCache::current()) return cache->mesh(key.str(), build);
    return build();
}

// One ring of a surface of revolution about y: its height, radius, the normal's up and outward
// parts, and its v coordinate. A ring of radius 0 is a pole.
struct Ring {
    float y;
    float radius;
    float normal_y;
    float normal_out;
    float v;
};

// Sweeps the profile `rings` around y and joins each ring to the next. A ring gets segments + 1
// vertices, the last one at the position of the first but with u = 1 instead of 0, so the texture
// does not run backwards across the final segment. With 4 segments, u is 0, 0.25, 0.5, 0.75 and 1.
void lathe(Builder& b, const std::vector<Ring>& rings, int segments) {
    std::vector<std::uint32_t> first(rings.size());
    for (std::size_t k = 0; k < rings.size(); ++k) {
        const Ring& r = rings[k];
        for (int i = 0; i <= segments; ++i) {
            // The seam column repeats column 0 exactly, so the surface closes.
            float phi = glm::two_pi<float>() * static_cast<float>(i % segments) / static_cast<float>(segments);
            float c = std::cos(phi), s = std::sin(phi);
            std::uint32_t v = b.vertex({r.radius * c, r.y, r.radius * s}, {r.normal_out * c, r.normal_y, r.normal_out * s},
                                       {static_cast<float>(i) / static_cast<float>(segments), r.v});
            // Only column 0 is remembered; column i of ring k is first[k] + i.
            if (i == 0) first[k] = v;
        }
    }
    for (std::size_t k = 0; k + 1 < rings.size(); ++k) {
        for (int i = 0; i < segments; ++i) {
            // Corners of one quad: a and bb lie on ring k, c and d directly across on ring k + 1.
            // Column segments exists on each ring, so bb and d stay in range for the last i.
            std::uint32_t a = first[k] + i, bb = a + 1, c = first[k + 1] + i, d = c + 1;
            // On a pole ring all columns share one point, so one of the quad's two triangles would
            // have no area and is left out. The comparison is exact, so makers must give poles a
            // radius of exactly 0. A sphere of 24 by 16 has 24 * (2 * 14 + 2) = 720 triangles.
            if (rings[k].radius == 0.0f) {
                b.triangle(a, d, c);
            } else if (rings[k + 1].radius == 0.0f) {
                b.triangle(a, bb, c);
            } else {
                b.triangle(a, bb, d);
                b.triangle(a, d, c);
            }
        }
    }
}

// A flat disc closing one end. It has its own rim vertices because its normals point along y while
// the side's point outward; sharing them would blur the edge. The texture is a circle of radius
// 0.5 around (0.5, 0.5).
void cap(Builder& b, float radius, float y, float normal_y, int segments) {
    glm::vec3 n(0.0f, normal_y, 0.0f);
    std::uint32_t centre = b.vertex({0.0f, y, 0.0f}, n, {0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
        float phi = glm::two_pi<float>() * static_cast<float>(i % segments) / static_cast<float>(segments);
        float c = std::cos(phi), s = std::sin(phi);
        b.vertex({radius * c, y, radius * s}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    // Rim vertex i is at centre + 1 + i. The last triangle reaches centre + 1 + segments, the
    // repeated seam vertex. The same order serves both ends, since triangle() turns it to match
    // normal_y.
    for (int i = 0; i < segments; ++i) b.triangle(centre, centre + 1 + i, centre + 2 + i);
}

}  // namespace

MeshPtr Mesh::box(const glm::vec3& size) {
    if (!positive_size("box", "width", size.x) || !positive_size("box", "height", size.y) ||
        !positive_size("box", "depth", size.z))
        return empty_mesh("Box");
    // Each face has four vertices of its own, 24 in all, so that normals and uvs stay separate at
    // the edges.
    return cached(AssetKey("Box").add(size.x).add(size.y).add(size.z), [&] {
        Builder b("Box");
        glm::vec3 half = size * 0.5f;
        // Each face: its normal and the direction that is "up" on its texture.
        const glm::vec3 faces[6][2] = {{{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},
                                       {{0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, -1}}};
        for (const auto& f : faces) {
            glm::vec3 n = f[0], up = f[1], right = glm::cross(n, up);  // right as seen from outside
            // Component-wise products pick out the half extent along each axis. For size (2, 4, 6)
            // the +x face has centre (1, 0, 0), r = (0, 0, 3) and u = (0, 2, 0), so v0 is (1, -2,
            // -3).
            glm::vec3 centre = n * half;
            glm::vec3 r = right * half, u = up * half;
            std::uint32_t v0 = b.vertex(centre - r - u, n, {0, 0});
            std::uint32_t v1 = b.vertex(centre + r - u, n, {1, 0});
            std::uint32_t v2 = b.vertex(centre + r + u, n, {1, 1});
            std::uint32_t v3 = b.vertex(centre - r + u, n, {0, 1});
            // Since right is cross(n, up), cross(right, up) is -n: this order faces inward, and
            // triangle() swaps it to face out.
            b.triangle(v0, v1, v2);
            b.triangle(v0, v2, v3);
        }
        return b.finish();
    });
}

MeshPtr Mesh::sphere(float radius, int longitude, int latitude) {
    if (!positive_size("sphere", "radius", radius)) return empty_mesh("Sphere");
    longitude = clamp_count("sphere", "longitude segments", longitude, 3);
    latitude = clamp_count("sphere", "latitude segments", latitude, 2);
    return cached(AssetKey("Sphere").add(radius).add(longitude).add(latitude), [&] {
        std::vector<Ring> rings;
        // Rings run from the top pole (theta 0, v 1) to the bottom one (theta pi, v 0). Both ends
        // are included, so there are latitude + 1 rings.
        for (int j = 0; j <= latitude; ++j) {
            float theta = glm::pi<float>() * static_cast<float>(j) / static_cast<float>(latitude);
            bool pole = j == 0 || j == latitude;
            // The sine of pi in float is not exactly 0, so poles get it set by hand; otherwise
            // lathe() would not recognise the bottom pole.
            float c = std::cos(theta), s = pole ? 0.0f : std::sin(theta);
            rings.push_back({radius * c, radius * s, c, s, 1.0f - static_cast<float>(j) / static_cast<float>(latitude)});
        }
        Builder b("Sphere");
        lathe(b, rings, longitude);
        return b.finish();
    });
}

MeshPtr Mesh::cylinder(float radius, float height, int segments) {
    if (!positive_size("cylinder", "radius", radius) || !positive_size("cylinder", "height", height))
        return empty_mesh("Cylinder");
    segments = clamp_count("cylinder", "segments", segments, 3);
    return cached(AssetKey("Cylinder").add(radius).add(height).add(segments), [&] {
        float h = height * 0.5f;
        Builder b("Cylinder");
        // Two rings are enough for the straight side. Their normals have no y part, and v runs
        // from 0 at the bottom to 1 at the top.
        lathe(b, {{-h, radius, 0, 1, 0}, {h, radius, 0, 1, 1}}, segments);
        cap(b, radius, h, 1.0f, segments);
        cap(b, radius, -h, -1.0f, segments);
        return b.finish();
    });
}

MeshPtr Mesh::capsule(float radius, float height, int segments, int rings) {
    if (!positive_size("capsule", "radius", radius) || !positive_size("capsule", "height", height))
        return empty_mesh("Capsule");
    segments = clamp_count("capsule", "segments", segments, 3);
    rings = clamp_count("capsule", "rings", rings, 1);
    // Must come before the key and the profile: a shorter height would make the straight part
    // negative and the caps overlap. The raised height goes into the key, so such requests share
    // the mesh of the plain 2 * radius capsule.
    if (height < 2.0f * radius) {
        log("Mesh: capsule height ", height, " is shorter than its two caps (radius ", radius, "); using ",
            2.0f * radius);
        height = 2.0f * radius;
    }
    return cached(AssetKey("Capsule").add(radius).add(height).add(segments).add(rings), [&] {
        // `straight` is half the length of the cylindrical part and also the height of the cap
        // centres. Radius 0.5 and height 2 give half 1 and straight 0.5, so the equators are at y
        // = 0.5 and y = -0.5.
        float half = height * 0.5f, straight = half - radius;
        std::vector<Ring> profile;
        auto add = [&](float centre_y, float theta, bool pole) {
            float c = std::cos(theta), s = pole ? 0.0f : std::sin(theta);
            float y = centre_y + radius * c;
            // A cap's normal points away from its own centre, hence c and s without the offset. v
            // follows height, not distance along the surface: 1 at the top, 0 at the bottom.
            profile.push_back({y, radius * s, c, s, (y + half) / height});
        };
        // The top cap goes from pole to equator and the bottom cap from equator to pole. The band
        // that lathe() puts between the two equators is the cylindrical side.
        for (int j = 0; j <= rings; ++j)
            add(straight, glm::half_pi<float>() * static_cast<float>(j) / static_cast<float>(rings), j == 0);
        // With no straight part the two equators are one ring.
        for (int j = straight > 0.0f ? 0 : 1; j <= rings; ++j)
            add(-straight, glm::half_pi<float>() * (1.0f + static_cast<float>(j) / static_cast<float>(rings)), j == rings);
        Builder b("Capsule");
        lathe(b, profile, segments);
        return b.finish();
    });
}

MeshPtr Mesh::plane(const glm::vec2& size, int subdivisions_x, int subdivisions_z) {
    if (!positive_size("plane", "width", size.x) || !positive_size("plane", "length", size.y))
        return empty_mesh("Plane");
    int nx = clamp_count("plane", "subdivisions along x", subdivisions_x, 1);
    int nz = clamp_count("plane", "subdivisions along z", subdivisions_z, 1);
    return cached(AssetKey("Plane").add(size.x).add(size.y).add(nx).add(nz), [&] {
        Builder b("Plane");
        glm::vec3 up(0, 1, 0);
        // Vertices go in row by row along x, nx + 1 to a row, which is the layout at() computes.
        for (int j = 0; j <= nz; ++j)
            for (int i = 0; i <= nx; ++i) {
                float u = static_cast<float>(i) / static_cast<float>(nx), v = static_cast<float>(j) / static_cast<float>(nz);
                b.vertex({(u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y}, up, {u, v});
            }
        auto at = [&](int i, int j) { return static_cast<std::uint32_t>(j * (nx + 1) + i); };
        for (int j = 0; j < nz; ++j)
            for (int i = 0; i < nx; ++i) {
                // The cell is split along the diagonal from (i + 1, j) to (i, j + 1), and both
                // triangles use it, leaving no gap.
                b.triangle(at(i, j), at(i, j + 1), at(i + 1, j));
                b.triangle(at(i + 1, j), at(i, j + 1), at(i + 1, j + 1));
            }
        return b.finish();
    });
}

}  // namespace bt
