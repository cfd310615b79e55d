// Camera: a view of the scene from its object's transform, looking along the transform's
// forward (+z), up +y, right +x. The renderer draws the enabled cameras in order of `depth`
// (lowest first); the main camera is the first enabled camera on an active object tagged
// "MainCamera".
//
// For a GL renderer: view_matrix() maps world space to this camera's left-handed space (+z
// ahead) and projection_matrix() maps that straight to GL clip space (z from -1 at the near
// plane to 1 at the far plane), so clip = projection * view * model needs no flip; with the
// engine's winding (see mesh.h) front faces are glFrontFace(GL_CW). A renderer that builds a
// right-handed projection of its own (glm::perspective) must first flip z: scale(1, 1, -1) * view.
#pragma once

#include <cstdint>
#include <utility>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/render/color.h"
#include "engine/render/ray.h"

namespace bt {

// What the camera clears its part of the screen to before drawing.
enum class CameraClear { Sky, SolidColor, DepthOnly, Nothing };

class Camera : public Component {
    BT_COMPONENT(Camera, Component)
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    float field_of_view = 60.0f;   // vertical, degrees
    float near_clip_plane = 0.3f;  // metres
    float far_clip_plane = 1000.0f;
    CameraClear clear = CameraClear::Sky;
    Color clear_color{0.19f, 0.30f, 0.47f, 1.0f};  // also behind a missing sky
    float depth = 0.0f;                           // drawing order among cameras
    std::uint32_t culling_mask = 0xffffffffu;      // the layers this camera draws, one bit per layer
    // A full-screen panel covers the world: the window keeps showing the last frame this
    // camera drew before the flag was raised, dimmed, instead of drawing the scene again.
    bool hold_last_frame = false;

    // The first enabled camera on an active object tagged "MainCamera"; null when none (or no engine).
    static Camera* main();

    // The values the matrices use. A field of view outside 1..179, a near plane that is not
    // positive or a far plane not beyond the near one is logged (once, until the values are
    // sound again) and replaced: 60 degrees, 0.3, near + 1000.
    float effective_field_of_view() const;
    float effective_near() const;
    float effective_far() const;

    glm::mat4 view_matrix() const;                       // world -> camera (scale ignored)
    glm::mat4 projection_matrix(float aspect) const;     // aspect = width / height
    glm::mat4 view_projection(float aspect) const { return projection_matrix(aspect) * view_matrix(); }

    // Screen points are pixels from the top-left corner, y down; screen_size in pixels.
    // The ray starts on the near plane and runs through the point.
    Ray screen_point_to_ray(const glm::vec2& point, const glm::vec2& screen_size) const;
    // x, y: the screen point; z: the distance in front of the camera along its forward (world
    // units). z <= 0 means behind the camera, where x and y mean nothing.
    glm::vec3 world_to_screen_point(const glm::vec3& world, const glm::vec2& screen_size) const;

private:
    bool sane_screen(const glm::vec2& screen_size) const;
    std::pair<float, float> clip_planes() const;  // near, far as drawn

    mutable bool warned_fov_ = false;
    mutable bool warned_clip_ = false;
    mutable bool warned_screen_ = false;
};

}  // namespace bt
