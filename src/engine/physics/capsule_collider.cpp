/*
 * Gives a capsule to Bullet as a shape and to other callers as triangles. Both ways go through
 * scaled_dimensions(), which turns the settings and a scale into a world-size radius and straight
 * length, so they agree on size and on which settings are refused. A refused capsule yields a null
 * shape with `problem` set, or no triangles.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/shape_mesh.h"

namespace bt {

BT_REFLECT(CapsuleCollider) {
    t.field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

Collider::ShapeKey CapsuleCollider::shape_key() const {
    return {center.x, center.y, center.z, radius, height, static_cast<float>(direction), 0, 0};
}

bool CapsuleCollider::scaled_dimensions(const glm::vec3& scale, float& r, float& straight) const {
    if (direction < 0 || direction > 2) return false;
    glm::vec3 s = glm::abs(scale);
    float along = s[direction];
    // The wider of the two cross axes sets the radius. With radius 0.5, height 2, direction 1 and
    // scale (1, 3, 2), across is 2, r is 1 and straight is 2 * 3 - 2 = 4.
    float across = std::max(s[(direction + 1) % 3], s[(direction + 2) % 3]);
    r = radius * across;
    // A capsule shorter than its two hemispheres is a ball.
    straight = std::max(0.0f, height * along - 2 * r);
    // height is tested by itself because the clamp hides it: std::max(0, NaN) gives 0, and a
    // negative height ends as 0 too.
    return std::isfinite(r) && std::isfinite(straight) && r > 0 && std::isfinite(height) && height >= 0;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::build_shape(const glm::vec3& scale, std::string& problem) const {
    float r = 0, straight = 0;
    if (!is_finite(center) || !scaled_dimensions(scale, r, straight)) {
        problem = "capsule radius " + std::to_string(radius) + ", height " + std::to_string(height) +
                  ", direction " + std::to_string(direction) + " at scale " + shape_mesh::describe(scale) +
                  " is not a usable capsule (direction must be 0, 1 or 2)";
        return nullptr;
    }
    switch (direction) {
        case 0: return std::make_unique<btCapsuleShapeX>(r, straight);
        case 2: return std::make_unique<btCapsuleShapeZ>(r, straight);
        default: return std::make_unique<btCapsuleShape>(r, straight);
    }
}

void CapsuleCollider::world_triangles(std::vector<glm::vec3>& out) const {
    const Transform& t = transform();
    float r = 0, straight = 0;
    if (!is_finite(center) || !scaled_dimensions(t.lossy_scale(), r, straight)) return;
    shape_mesh::capsule(t.transform_point(center), t.rotation(), r, straight, direction, out);
}

}  // namespace bt
