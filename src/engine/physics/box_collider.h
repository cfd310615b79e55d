// BoxCollider: an oriented box around `center` (object space) with edge lengths `size`.
#pragma once

#include "engine/core/reflect.h"
#include "engine/physics/collider.h"

namespace bt {

class BoxCollider : public Collider {
    BT_COMPONENT(BoxCollider, Collider)
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    void world_triangles(std::vector<glm::vec3>& out) const override;
    ShapeKey shape_key() const override;
    std::unique_ptr<btCollisionShape> build_shape(const glm::vec3& scale, std::string& problem) const override;
    glm::vec3 shape_center() const override { return center; }
};

}  // namespace bt
