// Shared pieces of the quest models: unscaled pivots, parts stretched between two points,
// and a four-legged body laid out from a handful of sizes and colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "scenes/destruction/world_kit.h"

namespace quest_models {

// An empty, unscaled object (a pivot or a group), so scaled parts under it never shear.
bt::GameObject& group(bt::GameObject& parent, std::string name, const glm::vec3& position,
                      const glm::vec3& euler_degrees = glm::vec3(0.0f));

// The rotation that turns `from` onto `to` (both non-zero).
glm::quat aim(const glm::vec3& from, const glm::vec3& to);

// A part whose long axis runs from `a` to `b` in the parent's space, `thickness` across.
bt::GameObject& segment(bt::build::WorldKit& kit, bt::GameObject& parent, std::string name, const glm::vec3& a,
                        const glm::vec3& b, float thickness, uint32_t rgb,
                        bt::build::Shape shape = bt::build::Shape::Cylinder);

// The grey box that stands in for a model that cannot be built.
bt::GameObject& placeholder(bt::build::WorldKit& kit, bt::GameObject& parent);

enum class EarStyle { Pointy, Round, Long };

// A four-legged animal. Sizes in metres; colours 0xRRGGBB.
struct Quadruped {
    float leg_height = 0.4f;  // hip to ground
    float leg_thickness = 0.08f;
    uint32_t leg_rgb = 0;
    uint32_t foot_rgb = 0;  // the lowest quarter of each leg

    glm::vec3 body{0.4f, 0.35f, 0.9f};
    bt::build::Shape body_shape = bt::build::Shape::Box;
    uint32_t body_rgb = 0;

    glm::vec3 head{0.3f, 0.28f, 0.3f};
    // Head centre from the body's top front edge: up and forward.
    float head_up = 0.05f;
    float head_forward = 0.1f;
    float neck_thickness = 0.0f;  // 0: the head sits on the body
    uint32_t head_rgb = 0;
    glm::vec3 snout{0.16f, 0.14f, 0.18f};
    uint32_t snout_rgb = 0;

    EarStyle ear_style = EarStyle::Pointy;
    glm::vec3 ear{0.1f, 0.12f, 0.04f};
    uint32_t ear_rgb = 0;

    // The tail leaves the rump and rises `tail_pitch` degrees above the horizontal; each band
    // bends a further `tail_curl` degrees (negative: downwards).
    float tail_length = 0.4f;
    float tail_thickness = 0.06f;
    float tail_pitch = 0.0f;
    float tail_curl = 0.0f;
    bt::build::Shape tail_shape = bt::build::Shape::Cylinder;
    std::vector<uint32_t> tail_bands;  // colours from rump to tip; empty: no tail
};

struct QuadrupedParts {
    bt::GameObject* model = nullptr;
    bt::GameObject* body = nullptr;
    bt::GameObject* head = nullptr;   // unscaled: its parts hang from it
    bt::GameObject* tail = nullptr;   // the pivot
    glm::vec3 body_centre{0.0f};
};

QuadrupedParts build_quadruped(bt::build::WorldKit& kit, bt::GameObject& parent, const Quadruped& q);

}  // namespace quest_models
