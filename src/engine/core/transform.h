// Transform: an object's place in its parent's space (position, rotation, scale) and the
// world pose derived from its parents. Angles are in degrees; Euler angles apply roll (z),
// then pitch (x), then yaw (y). Forward is +z, right is +x, up is +y.
#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace bt {

class GameObject;

enum class Space { World, Self };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& game_object() const { return owner_; }
    Transform* parent() const;

    const glm::vec3& local_position() const { return local_position_; }
    void set_local_position(const glm::vec3& p);
    const glm::quat& local_rotation() const { return local_rotation_; }
    void set_local_rotation(const glm::quat& q);
    const glm::vec3& local_scale() const { return local_scale_; }
    void set_local_scale(const glm::vec3& s);
    glm::vec3 local_euler_angles() const { return euler_of(local_rotation_); }
    void set_local_euler_angles(const glm::vec3& degrees) { set_local_rotation(from_euler(degrees)); }

    glm::vec3 position() const;
    void set_position(const glm::vec3& p);
    glm::quat rotation() const;
    void set_rotation(const glm::quat& q);
    glm::vec3 euler_angles() const { return euler_of(rotation()); }
    void set_euler_angles(const glm::vec3& degrees) { set_rotation(from_euler(degrees)); }
    glm::vec3 lossy_scale() const;
    void set_position_and_rotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 local_matrix() const;
    glm::mat4 local_to_world() const;
    glm::mat4 world_to_local() const;
    glm::vec3 transform_point(const glm::vec3& p) const;
    glm::vec3 inverse_transform_point(const glm::vec3& p) const;
    glm::vec3 transform_direction(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 inverse_transform_direction(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

    void translate(const glm::vec3& offset, Space space = Space::Self);
    void rotate(const glm::vec3& euler_degrees, Space space = Space::Self);
    void look_at(const glm::vec3& target, const glm::vec3& world_up = glm::vec3(0, 1, 0));

    // Reparents the object; keep_world keeps its world pose, otherwise its local values.
    void set_parent(Transform* parent, bool keep_world = true);

    // A change signal for whoever mirrors world poses (the physics world): every change of a
    // transform's local values or parent takes a new stamp, later than all before it, so the
    // world pose changed since stamp S exactly when world_stamp() > S.
    uint64_t world_stamp() const;
    static uint64_t latest_stamp() { return last_stamp_; }
    void touch() { stamp_ = ++last_stamp_; }  // the parent changed

    static glm::quat from_euler(const glm::vec3& degrees);
    static glm::vec3 euler_of(const glm::quat& q);  // each angle in [0, 360)

private:
    GameObject& owner_;
    glm::vec3 local_position_{0.0f};
    glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 local_scale_{1.0f};
    uint64_t stamp_ = ++last_stamp_;
    static inline uint64_t last_stamp_ = 0;
};

}  // namespace bt
