/*
 * Turns a camera's settings and its object's pose into matrices, picking rays and screen points.
 * Field of view and clip planes pass through effective_field_of_view() and clip_planes(), which
 * replace unusable values, so drawing and picking work from the same lens. The stored fields keep
 * what was set. The mutable warned flags let these const queries log a fault once instead of on
 * every call.
 */
#include "engine/render/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace bt {

BT_REFLECT(Camera) {
    t.field("field_of_view", &Camera::field_of_view)
        .field("near_clip_plane", &Camera::near_clip_plane)
        .field("far_clip_plane", &Camera::far_clip_plane)
        .field("clear", &Camera::clear)
        .field("clear_color", &Camera::clear_color)
        .field("depth", &Camera::depth)
        .field("culling_mask", &Camera::culling_mask)
        .field("hold_last_frame", &Camera::hold_last_frame);
}

Camera* Camera::main() {
    Engine* engine = Engine::current();
    if (!engine) return nullptr;
    // Usually the first tagged object carries the camera; otherwise look further.
    if (GameObject* o = engine->find_with_tag(kMainCameraTag)) {
        for (Camera* c : o->get_components<Camera>())
            if (c->is_active_and_enabled()) return c;
        // Reached when the first tagged object has no enabled camera. That object may come up
        // again here, which cannot change the answer.
        for (GameObject* other : engine->find_objects_with_tag(kMainCameraTag))
            for (Camera* c : other->get_components<Camera>())
                if (c->is_active_and_enabled()) return c;
    }
    return nullptr;
}

float Camera::effective_field_of_view() const {
    // NaN fails both comparisons, so it takes the 60 degree path too.
    if (field_of_view >= 1.0f && field_of_view <= 179.0f) {
        warned_fov_ = false;
        return field_of_view;
    }
    if (!warned_fov_) {
        warned_fov_ = true;
        log("Camera: ", game_object().name(), " has field of view ", field_of_view,
            ", outside 1..179 degrees; drawing with 60");
    }
    return 60.0f;
}

float Camera::effective_near() const { return clip_planes().first; }

float Camera::effective_far() const { return clip_planes().second; }

std::pair<float, float> Camera::clip_planes() const {
    bool near_ok = std::isfinite(near_clip_plane) && near_clip_plane > 0.0f;
    float n = near_ok ? near_clip_plane : 0.3f;
    // Far is tested against the near value in use, not the stored one. With near -1 and far 0.2,
    // near becomes 0.3, far then fails and becomes 1000.3.
    bool far_ok = std::isfinite(far_clip_plane) && far_clip_plane > n;
    float f = far_ok ? far_clip_plane : n + 1000.0f;
    if (near_ok && far_ok) {
        warned_clip_ = false;
    } else if (!warned_clip_) {
        warned_clip_ = true;
        log("Camera: ", game_object().name(), " has clip planes ", near_clip_plane, " to ", far_clip_plane,
            "; the near plane must be above 0 and the far plane beyond it. Drawing from ", n, " to ", f);
    }
    return {n, f};
}

glm::mat4 Camera::view_matrix() const {
    const Transform& t = transform();
    glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(world);
}

glm::mat4 Camera::projection_matrix(float aspect) const {
    if (!(std::isfinite(aspect) && aspect > 0.0f)) {
        // The flag is shared with sane_screen(), so a camera logs only the first bad aspect or
        // screen size.
        if (!warned_screen_) {
            warned_screen_ = true;
            log("Camera: ", game_object().name(), " was asked for aspect ", aspect, "; drawing with 1");
        }
        aspect = 1.0f;
    }
    auto [n, f] = clip_planes();
    return glm::perspectiveLH_NO(glm::radians(effective_field_of_view()), aspect, n, f);
}

bool Camera::sane_screen(const glm::vec2& s) const {
    if (std::isfinite(s.x) && std::isfinite(s.y) && s.x > 0.0f && s.y > 0.0f) return true;
    if (!warned_screen_) {
        warned_screen_ = true;
        log("Camera: ", game_object().name(), " was given screen size ", s.x, " x ", s.y,
            "; rays go straight ahead and points land at (0, 0)");
    }
    return false;
}

Ray Camera::screen_point_to_ray(const glm::vec2& point, const glm::vec2& screen_size) const {
    const Transform& t = transform();
    float n = effective_near();
    if (!sane_screen(screen_size)) return {t.position() + t.forward() * n, t.forward()};
    float tan_half = std::tan(glm::radians(effective_field_of_view()) * 0.5f);
    float aspect = screen_size.x / screen_size.y;
    // Maps pixels to -1..1 and turns y upward: on an 800 x 600 screen, point (600, 150) gives
    // (0.5, 0.5).
    float ndc_x = 2.0f * point.x / screen_size.x - 1.0f;
    float ndc_y = 1.0f - 2.0f * point.y / screen_size.y;
    // The point on the plane one unit ahead, in camera space.
    glm::vec3 local(ndc_x * tan_half * aspect, ndc_y * tan_half, 1.0f);
    glm::vec3 dir = t.rotation() * local;
    // The offset uses `dir` before normalizing, while its forward part is still 1, so the origin
    // lies on the near plane. A unit vector would fall short of it away from the centre.
    return {t.position() + dir * n, glm::normalize(dir)};
}

glm::vec3 Camera::world_to_screen_point(const glm::vec3& world, const glm::vec2& screen_size) const {
    const Transform& t = transform();
    glm::vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    if (!sane_screen(screen_size)) return {0.0f, 0.0f, local.z};
    float tan_half = std::tan(glm::radians(effective_field_of_view()) * 0.5f);
    float aspect = screen_size.x / screen_size.y;
    // A point level with the camera has no projection; returning here avoids dividing by zero
    // below.
    if (local.z == 0.0f) return {0.0f, 0.0f, 0.0f};
    float ndc_x = local.x / (local.z * tan_half * aspect);
    float ndc_y = local.y / (local.z * tan_half);
    // Undoes the mapping in screen_point_to_ray(): (0.5, 0.5) on 800 x 600 returns to (600, 150).
    // A negative z mirrors x and y, so check z before using them.
    return {(ndc_x + 1.0f) * 0.5f * screen_size.x, (1.0f - ndc_y) * 0.5f * screen_size.y, local.z};
}

}  // namespace bt
