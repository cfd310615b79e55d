// MeshCollider: a triangle mesh (object-space vertices, three indices per triangle) for level
// geometry. It collides as a static or kinematic collider only; Bullet cannot move a concave
// mesh under forces, so one under a moving body is left out (with a log line).
#pragma once

#include <cstdint>

#include "engine/core/reflect.h"
#include "engine/physics/collider.h"

namespace bt {

class MeshCollider : public Collider {
    BT_COMPONENT(MeshCollider, Collider)
public:
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;

    void world_triangles(std::vector<glm::vec3>& out) const override;
    ShapeKey shape_key() const override;
    std::unique_ptr<btCollisionShape> build_shape(const glm::vec3& scale, std::string& problem) const override;
    bool is_concave() const override { return true; }

    // Empty when the mesh is usable, otherwise what is wrong with it.
    std::string check() const;
};

}  // namespace bt
