/*
 * Turns the vertex and index lists into a Bullet triangle mesh, or into world-space triangles for
 * other code. Both paths go through check() first, so the loops after it can index the vertices
 * without further tests. The physics shape has the scale baked into its points and gets its
 * position and rotation later from the collision object, while world_triangles() applies the whole
 * local-to-world matrix.
 */
#include "engine/physics/mesh_collider.h"

#include <cstring>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/shape_mesh.h"

namespace bt {

BT_REFLECT(MeshCollider) {
    t.field("vertices", &MeshCollider::vertices).field("indices", &MeshCollider::indices);
}

namespace {

// The triangle data must outlive the tree built over it, so the shape owns a copy.
struct MeshData {
    std::vector<float> points;  // x, y, z per vertex, scale applied
    std::vector<int> tris;
    btTriangleIndexVertexArray array;
    // Bullet keeps raw pointers into these vectors, so they are taken from the members after the
    // move, and neither vector may be resized afterwards.
    MeshData(std::vector<float> p, std::vector<int> t) : points(std::move(p)), tris(std::move(t)) {
        btIndexedMesh m;
        m.m_numTriangles = static_cast<int>(tris.size() / 3);
        m.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(tris.data());
        m.m_triangleIndexStride = 3 * sizeof(int);
        m.m_numVertices = static_cast<int>(points.size() / 3);
        m.m_vertexBase = reinterpret_cast<const unsigned char*>(points.data());
        m.m_vertexStride = 3 * sizeof(float);
        m.m_indexType = PHY_INTEGER;
        m.m_vertexType = PHY_FLOAT;
        array.addIndexedMesh(m, PHY_INTEGER);
    }
};

// The base order matters: MeshData is built before the Bullet shape, whose constructor reads
// `array` to make its tree, and is destroyed after it.
class OwnedMeshShape : private MeshData, public btBvhTriangleMeshShape {
public:
    OwnedMeshShape(std::vector<float> p, std::vector<int> t)
        : MeshData(std::move(p), std::move(t)), btBvhTriangleMeshShape(&array, true) {}
};

}  // namespace

std::string MeshCollider::check() const {
    if (vertices.empty() || indices.empty()) return "mesh has no triangles";
    if (indices.size() % 3 != 0) return "mesh has " + std::to_string(indices.size()) + " indices, not a multiple of 3";
    for (std::size_t i = 0; i < vertices.size(); ++i)
        if (!is_finite(vertices[i])) return "mesh vertex " + std::to_string(i) + " is not a finite point";
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= vertices.size())
            return "mesh index " + std::to_string(i) + " is " + std::to_string(indices[i]) + " but there are only " +
                   std::to_string(vertices.size()) + " vertices";
    return {};
}

Collider::ShapeKey MeshCollider::shape_key() const {
    // Sizes and buffer addresses: an edit in place needs refresh().
    uintptr_t v = reinterpret_cast<uintptr_t>(vertices.data()), i = reinterpret_cast<uintptr_t>(indices.data());
    // The address bits are copied unchanged, not converted to numbers. They can happen to form a
    // NaN, so keys must be compared bit by bit and not with ==.
    float vf[2], inf[2];
    std::memcpy(vf, &v, sizeof(v) <= sizeof(vf) ? sizeof(v) : sizeof(vf));
    std::memcpy(inf, &i, sizeof(i) <= sizeof(inf) ? sizeof(i) : sizeof(inf));
    return {static_cast<float>(vertices.size()), static_cast<float>(indices.size()), vf[0], vf[1], inf[0], inf[1], 0, 0};
}

std::unique_ptr<btCollisionShape> MeshCollider::build_shape(const glm::vec3& scale, std::string& problem) const {
    problem = check();
    // A zero on one axis would press the triangles flat or to a line, so the shape is refused;
    // negative scales pass.
    if (problem.empty() && (scale.x == 0 || scale.y == 0 || scale.z == 0))
        problem = "mesh is flattened by the scale " + shape_mesh::describe(scale);
    if (!problem.empty()) return nullptr;
    std::vector<float> points;
    points.reserve(vertices.size() * 3);
    for (const glm::vec3& p : vertices) {
        glm::vec3 s = p * scale;
        points.insert(points.end(), {s.x, s.y, s.z});
    }
    std::vector<int> tris(indices.begin(), indices.end());
    return std::make_unique<OwnedMeshShape>(std::move(points), std::move(tris));
}

void MeshCollider::world_triangles(std::vector<glm::vec3>& out) const {
    if (!check().empty()) return;
    const glm::mat4 m = transform().local_to_world();
    // A mirroring scale reverses the winding, and with it the side a triangle faces. With scale
    // (-1, 1, 1) the determinant is -1, so a, b, c goes out as a, c, b and faces the right way
    // again.
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        glm::vec3 a = glm::vec3(m * glm::vec4(vertices[indices[i]], 1.0f));
        glm::vec3 b = glm::vec3(m * glm::vec4(vertices[indices[i + 1]], 1.0f));
        glm::vec3 c = glm::vec3(m * glm::vec4(vertices[indices[i + 2]], 1.0f));
        if (mirrored) std::swap(b, c);
        shape_mesh::add_triangle(a, b, c, out);
    }
}

}  // namespace bt
