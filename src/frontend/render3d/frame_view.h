// FrameView: what every pass of one frame shares — the camera's matrices and axes, the lights
// packed for the shaders, fog and the sun's shadow matrices.
#pragma once

#include <array>
#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "frontend/render3d/shaders.h"

namespace bt::frontend {

struct FrameView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 view_proj{1.0f};
    glm::vec3 eye{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    float near_clip = 0.3f;
    float far_clip = 1000.0f;   // as drawn: the camera's, shortened by the quality's draw distance
    float field_of_view = 60.0f;
    float aspect = 1.0f;
    std::uint32_t culling_mask = 0xffffffffu;

    int dir_count = 0;   // the first one is the sun that casts the shadow map
    std::array<glm::vec3, shaders::kMaxDirectionalLights> dir_to_light{};
    std::array<glm::vec3, shaders::kMaxDirectionalLights> dir_color{};
    int point_count = 0;
    std::array<glm::vec3, shaders::kMaxPointLights> point_position{};
    std::array<glm::vec3, shaders::kMaxPointLights> point_color{};
    std::array<float, shaders::kMaxPointLights> point_range{};
    glm::vec3 ambient{0.2f};

    bool fog = false;
    glm::vec3 fog_color{0.5f};
    float fog_start = 0.0f;
    float fog_end = 300.0f;

    bool shadows = false;
    glm::mat4 light_view_proj{1.0f};   // world -> the shadow map's clip space
    glm::mat4 shadow_matrix{1.0f};     // world -> shadow map texture coordinates and depth
    glm::mat4 shadowed_view_proj{1.0f};  // the camera's view cut at the shadow distance
    glm::vec3 caster_sweep{0.0f};      // along the sun's rays, as far as a caster's shadow reaches

    bool draws_layer(int layer) const { return layer >= 0 && layer < 32 && ((culling_mask >> layer) & 1u) != 0; }
};

}  // namespace bt::frontend
