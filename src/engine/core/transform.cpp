/*
 * Works out world poses on demand: queries walk up the parents and combine local values, and no
 * world value is stored. World setters turn their input into the parent's space and pass it to the
 * local setters, which refuse bad numbers and keep the old value. An accepted change stamps this
 * transform alone.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace bt {
namespace {
bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
// Brings an angle into [0, 360): -30 becomes 330 and 725 becomes 5. A tiny negative angle plus 360
// can round to exactly 360, so values that close become 0.
float wrap_degrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f - 1e-4f) a = 0;
    return a;
}
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::set_local_position(const glm::vec3& p) {
    // A NaN here would spread to the world poses of the children. Refusing returns before touch(),
    // so the stamp keeps its value too.
    if (!finite(p)) {
        log("Transform: refused a non-finite position for ", owner_.name());
        return;
    }
    local_position_ = p;
    touch();
}

void Transform::set_local_rotation(const glm::quat& q) {
    float len = glm::length(q);
    if (!finite(q) || len < 1e-6f) {
        log("Transform: refused an invalid rotation for ", owner_.name());
        return;
    }
    local_rotation_ = q / len;
    touch();
}

void Transform::set_local_scale(const glm::vec3& s) {
    if (!finite(s)) {
        log("Transform: refused a non-finite scale for ", owner_.name());
        return;
    }
    local_scale_ = s;
    touch();
}

// A moved parent stamps only itself, so the newest stamp up to the root counts: own stamp 5 under
// a parent stamped 9 gives 9.
uint64_t Transform::world_stamp() const {
    uint64_t stamp = stamp_;
    for (const Transform* p = parent(); p; p = p->parent()) stamp = std::max(stamp, p->stamp_);
    return stamp;
}

glm::mat4 Transform::local_matrix() const {
    return glm::translate(glm::mat4(1.0f), local_position_) * glm::mat4_cast(local_rotation_) *
           glm::scale(glm::mat4(1.0f), local_scale_);
}

glm::mat4 Transform::local_to_world() const {
    const Transform* p = parent();
    return p ? p->local_to_world() * local_matrix() : local_matrix();
}

glm::mat4 Transform::world_to_local() const { return glm::inverse(local_to_world()); }

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? glm::vec3(p->local_to_world() * glm::vec4(local_position_, 1.0f)) : local_position_;
}

void Transform::set_position(const glm::vec3& world) {
    const Transform* p = parent();
    set_local_position(p ? glm::vec3(p->world_to_local() * glm::vec4(world, 1.0f)) : world);
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * local_rotation_ : local_rotation_;
}

// Solves parent * local = world for local: under a parent yawed 90 degrees, a world yaw of 120 is
// stored as 30.
void Transform::set_rotation(const glm::quat& world) {
    const Transform* p = parent();
    set_local_rotation(p ? glm::inverse(p->rotation()) * world : world);
}

// Either order works, as the position does not depend on this object's own rotation. Each half is
// checked alone, so a refused rotation still leaves the new position.
void Transform::set_position_and_rotation(const glm::vec3& p, const glm::quat& q) {
    set_position(p);
    set_rotation(q);
}

glm::vec3 Transform::lossy_scale() const {
    const Transform* p = parent();
    return p ? p->lossy_scale() * local_scale_ : local_scale_;
}

glm::vec3 Transform::transform_point(const glm::vec3& pt) const {
    return glm::vec3(local_to_world() * glm::vec4(pt, 1.0f));
}

glm::vec3 Transform::inverse_transform_point(const glm::vec3& pt) const {
    return glm::vec3(world_to_local() * glm::vec4(pt, 1.0f));
}

// A Self offset is turned by the world rotation but not scaled, so its length is in world units.
void Transform::translate(const glm::vec3& offset, Space space) {
    set_position(position() + (space == Space::Self ? rotation() * offset : offset));
}

void Transform::rotate(const glm::vec3& euler_degrees, Space space) {
    glm::quat delta = from_euler(euler_degrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        set_local_rotation(local_rotation_ * delta);
    else
        set_rotation(delta * rotation());
}

void Transform::look_at(const glm::vec3& target, const glm::vec3& world_up) {
    glm::vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = world_up;
    // When dir runs along up, their cross product has no usable direction. Looking straight down
    // with the default up takes +z instead, which gives right = +x and real_up = +z.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    glm::vec3 right = glm::normalize(glm::cross(up, dir));
    glm::vec3 real_up = glm::cross(dir, right);
    set_rotation(glm::quat_cast(glm::mat3(right, real_up, dir)));
}

void Transform::set_parent(Transform* new_parent, bool keep_world) {
    owner_.set_parent(new_parent ? &new_parent->game_object() : nullptr, keep_world);
}

glm::quat Transform::from_euler(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 Transform::euler_of(const glm::quat& q) {
    // M = Ry * Rx * Rz; glm matrices are indexed [column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float m12 = m[2][1];
    float x, y, z;
    if (std::abs(m12) < 0.99999f) {
        x = std::asin(-m12);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // looking straight up or down: fold roll into yaw
        // Yaw and roll now turn about the same axis and cannot be told apart. Pitch 90, yaw 30,
        // roll 10 comes back as 90, 20, 0, which is the same rotation.
        x = m12 < 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    return {wrap_degrees(deg.x), wrap_degrees(deg.y), wrap_degrees(deg.z)};
}

}  // namespace bt
