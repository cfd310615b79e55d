// Mesh: triangle geometry in object space (positions, normals, uvs, 32-bit indices) and its
// bounds. A shared asset: renderers hold std::shared_ptr<const Mesh>, so one sphere serves
// every ball in the park.
//
// Winding: for every triangle (a, b, c), cross(b - a, c - a) points out of the surface. In
// this engine's left-handed space (+x right, +y up, +z forward) that is clockwise seen from
// outside; a GL renderer using Camera::projection_matrix() sets glFrontFace(GL_CW).
//
// Procedural makers (mesh_shapes.cpp). Their policy for bad input: a size that is zero,
// negative, NaN or infinite logs one line and gives an empty mesh (nothing to draw); a segment
// count below its minimum or above kMaxSegments logs one line and is clamped into range. With
// an AssetCache on the running engine, equal parameters give the one shared mesh.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/bounds.h"

namespace bt {

class Mesh;
using MeshPtr = std::shared_ptr<const Mesh>;

class Mesh {
public:
    static constexpr int kMaxSegments = 1024;

    explicit Mesh(std::string name = "Mesh") : name(std::move(name)) {}

    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;   // one per position, unit length
    std::vector<glm::vec2> uvs;       // one per position
    std::vector<std::uint32_t> indices;  // three per triangle
    Bounds bounds;                    // of the positions; recalculate_bounds() after edits

    bool empty() const { return indices.empty(); }
    std::size_t vertex_count() const { return positions.size(); }
    std::size_t triangle_count() const { return indices.size() / 3; }

    void recalculate_bounds();
    // Smooth normals from the triangles (area-weighted); a vertex in no triangle gets +y.
    void recalculate_normals();
    // Empty when the mesh is well formed, otherwise what is wrong with it (the first fault).
    std::string problem() const;

    // A box centred on the origin with edge lengths `size`; flat faces, uvs 0..1 per face.
    static MeshPtr box(const glm::vec3& size);
    // A uv sphere: `longitude` segments (at least 3) around y, `latitude` (at least 2) pole to pole.
    static MeshPtr sphere(float radius, int longitude = 24, int latitude = 16);
    // A capped cylinder along y, centred on the origin; `segments` at least 3.
    static MeshPtr cylinder(float radius, float height, int segments = 24);
    // A capsule along y, centred on the origin; `height` is end to end and is raised to
    // 2 * radius (logged) when shorter. `rings` per cap, at least 1.
    static MeshPtr capsule(float radius, float height, int segments = 24, int rings = 8);
    // A flat grid on the xz plane facing +y, centred on the origin, `size` = (x, z) extent,
    // subdivided into cells (at least 1 each way).
    static MeshPtr plane(const glm::vec2& size, int subdivisions_x = 1, int subdivisions_z = 1);
};

}  // namespace bt
