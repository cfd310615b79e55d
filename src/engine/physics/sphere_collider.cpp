/*
 * Builds the physics shape and the world-space triangles of a ball. Both paths multiply the radius
 * by the same shape_mesh::max_abs() of the scale and reject the same bad values, so the two
 * describe one ball.
 */
#include "engine/physics/sphere_collider.h"

#include <cmath>

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/shape_mesh.h"

namespace bt {

BT_REFLECT(SphereCollider) {
    t.field("center", &SphereCollider::center).field("radius", &SphereCollider::radius);
}

// The scale is not part of the key, since build_shape() gets it separately; the four unused slots
// stay 0.
Collider::ShapeKey SphereCollider::shape_key() const { return {center.x, center.y, center.z, radius, 0, 0, 0, 0}; }

std::unique_ptr<btCollisionShape> SphereCollider::build_shape(const glm::vec3& scale, std::string& problem) const {
    float r = radius * shape_mesh::max_abs(scale);
    // NaN passes r <= 0 as false, so the finite test is needed beside it.
    if (!is_finite(center) || !std::isfinite(r) || r <= 0) {
        problem = "sphere radius " + std::to_string(radius) + " at scale " + shape_mesh::describe(scale) +
                  " is not a solid ball";
        return nullptr;
    }
    return std::make_unique<btSphereShape>(r);
}

void SphereCollider::world_triangles(std::vector<glm::vec3>& out) const {
    const Transform& t = transform();
    float r = radius * shape_mesh::max_abs(t.lossy_scale());
    if (!(r > 0) || !std::isfinite(r) || !is_finite(center)) return;
    shape_mesh::capsule(t.transform_point(center), t.rotation(), r, 0, 1, out);
}

}  // namespace bt
