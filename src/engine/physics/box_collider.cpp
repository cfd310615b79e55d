/*
 * Gives the box to Bullet as a collision shape and to other callers as world-space triangles. The
 * Bullet shape is scaled but centred on its own origin, so `center` has to reach the world through
 * shape_center(), while world_triangles() applies centre and transform itself.
 */
#include "engine/physics/box_collider.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/shape_mesh.h"

namespace bt {

BT_REFLECT(BoxCollider) {
    t.field("center", &BoxCollider::center).field("size", &BoxCollider::size);
}

Collider::ShapeKey BoxCollider::shape_key() const {
    return {center.x, center.y, center.z, size.x, size.y, size.z, 0, 0};
}

std::unique_ptr<btCollisionShape> BoxCollider::build_shape(const glm::vec3& scale, std::string& problem) const {
    glm::vec3 half = size * glm::abs(scale) * 0.5f;
    // Scale counts by its absolute value, so mirroring is accepted, but a negative size is not:
    // size 2 at scale -3 gives half 3, size -2 gives -3 and is refused.
    if (!is_finite(center) || !is_finite(half) || half.x <= 0 || half.y <= 0 || half.z <= 0) {
        problem = "box size " + shape_mesh::describe(size) + " at scale " + shape_mesh::describe(scale) +
                  " is not a solid box";
        return nullptr;
    }
    auto shape = std::make_unique<btBoxShape>(to_bt(half));
    // Bullet keeps the margin inside the box; thin boxes need a thinner margin.
    shape->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    return shape;
}

void BoxCollider::world_triangles(std::vector<glm::vec3>& out) const {
    if (!is_finite(center) || !is_finite(size) || size.x <= 0 || size.y <= 0 || size.z <= 0) return;
    shape_mesh::box(transform().local_to_world(), center, size * 0.5f, out);
}

}  // namespace bt
