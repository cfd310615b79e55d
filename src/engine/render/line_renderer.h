// LineRenderer: a strip of straight segments through a list of points, drawn as a flat band of
// `width` facing the camera (a laser sight, a leash). Points are world positions, or positions
// in the object's space when use_world_space is off (the line then moves with the object).
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/render/color.h"
#include "engine/render/material.h"

namespace bt {

class LineRenderer : public Component {
    BT_COMPONENT(LineRenderer, Component)
public:
    static constexpr int kMaxPositions = 65536;

    std::vector<glm::vec3> positions;
    float width = 0.1f;
    Color color = Color::white();
    bool use_world_space = true;
    bool loop = false;      // joins the last point back to the first
    MaterialPtr material;   // optional; an unlit colour without one

    int position_count() const { return static_cast<int>(positions.size()); }
    // New points start at the origin. A count below 0 or above kMaxPositions is logged and clamped.
    void set_position_count(int count);
    // An index outside 0..position_count()-1 is logged and changes nothing.
    void set_position(int index, const glm::vec3& p);
    glm::vec3 get_position(int index) const;   // out of range: logged, the origin
    void set_positions(std::vector<glm::vec3> points);

    // The points in world space, appended to `out`.
    void world_positions(std::vector<glm::vec3>& out) const;
};

}  // namespace bt
