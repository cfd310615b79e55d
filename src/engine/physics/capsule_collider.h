// CapsuleCollider: a capsule around `center` (object space), `height` from end to end
// (hemispheres included) along the object's x, y or z axis (`direction` 0, 1 or 2).
#pragma once

#include "engine/core/reflect.h"
#include "engine/physics/collider.h"

namespace bt {

class CapsuleCollider : public Collider {
    BT_COMPONENT(CapsuleCollider, Collider)
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    void world_triangles(std::vector<glm::vec3>& out) const override;
    ShapeKey shape_key() const override;
    std::unique_ptr<btCollisionShape> build_shape(const glm::vec3& scale, std::string& problem) const override;
    glm::vec3 shape_center() const override { return center; }

    // The world-size radius and the length of the straight part, or false when degenerate.
    bool scaled_dimensions(const glm::vec3& scale, float& r, float& straight) const;
};

}  // namespace bt
