// SphereCollider: a ball of `radius` around `center` (object space). Under a non-uniform
// scale the ball takes the largest axis scale.
#pragma once

#include "engine/core/reflect.h"
#include "engine/physics/collider.h"

namespace bt {

class SphereCollider : public Collider {
    BT_COMPONENT(SphereCollider, Collider)
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;

    void world_triangles(std::vector<glm::vec3>& out) const override;
    ShapeKey shape_key() const override;
    std::unique_ptr<btCollisionShape> build_shape(const glm::vec3& scale, std::string& problem) const override;
    glm::vec3 shape_center() const override { return center; }
};

}  // namespace bt
