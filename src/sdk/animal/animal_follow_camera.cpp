/*
 * Works out the camera's pose afresh from the target's current one, with no smoothing and nothing
 * carried over between frames.
 */
#include "sdk/animal/animal_follow_camera.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace bt {

BT_REFLECT(AnimalFollowCamera) {
    t.field("target", &AnimalFollowCamera::target)
        .field("offset", &AnimalFollowCamera::offset)
        .field("look_height", &AnimalFollowCamera::look_height)
        .op("snap", &AnimalFollowCamera::snap);
}

void AnimalFollowCamera::snap() {
    if (!target) return;
    const Transform& t = target->transform();
    const glm::vec3 f = t.forward();
    // Only the heading: the camera does not roll or pitch with the target.
    const float heading = std::atan2(f.x, f.z);
    const glm::quat yaw = glm::angleAxis(heading, glm::vec3(0, 1, 0));
    const glm::vec3 at = t.position();
    // For a target facing +x, the default offset (0, 2.2, -4) turns into (-4, 2.2, 0). look_at
    // comes second because it aims from the new position.
    transform().set_position(at + yaw * offset);
    transform().look_at(at + glm::vec3(0, look_height, 0));
}

}  // namespace bt
