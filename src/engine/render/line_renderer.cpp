/*
 * Keeps the points of a line and hands them out in world space. Bad indices and counts from
 * callers are logged and then ignored or clamped rather than thrown. The positions list is also a
 * public, reflected field, so changes made directly to it skip the limit that the setters apply.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace bt {

BT_REFLECT(LineRenderer) {
    t.field("positions", &LineRenderer::positions)
        .field("width", &LineRenderer::width)
        .field("color", &LineRenderer::color)
        .field("use_world_space", &LineRenderer::use_world_space)
        .field("loop", &LineRenderer::loop)
        .property("position_count", &LineRenderer::position_count, &LineRenderer::set_position_count);
}

void LineRenderer::set_position_count(int count) {
    int clamped = std::clamp(count, 0, kMaxPositions);
    if (clamped != count)
        log("LineRenderer: ", game_object().name(), " was given ", count, " positions, outside 0..", kMaxPositions,
            "; using ", clamped);
    // Shrinking drops points from the end; growing leaves the existing ones as they are.
    positions.resize(static_cast<std::size_t>(clamped), glm::vec3(0.0f));
}

void LineRenderer::set_position(int index, const glm::vec3& p) {
    if (index < 0 || index >= position_count()) {
        log("LineRenderer: ", game_object().name(), " has no position ", index, " (it has ", position_count(),
            "); nothing changed");
        return;
    }
    positions[static_cast<std::size_t>(index)] = p;
}

glm::vec3 LineRenderer::get_position(int index) const {
    if (index < 0 || index >= position_count()) {
        log("LineRenderer: ", game_object().name(), " has no position ", index, " (it has ", position_count(), ")");
        return glm::vec3(0.0f);
    }
    return positions[static_cast<std::size_t>(index)];
}

void LineRenderer::set_positions(std::vector<glm::vec3> points) {
    // Compared as size_t, so a huge list is caught before its size is ever narrowed to int.
    if (points.size() > static_cast<std::size_t>(kMaxPositions)) {
        log("LineRenderer: ", game_object().name(), " was given ", points.size(), " positions, more than ",
            kMaxPositions, "; keeping the first ", kMaxPositions);
        points.resize(kMaxPositions);
    }
    // The new list replaces the old one whole. Since points was taken by value, moving it saves a
    // second copy.
    positions = std::move(points);
}

// Appends without clearing, because the draw list packs the points of all its lines into one
// vector.
void LineRenderer::world_positions(std::vector<glm::vec3>& out) const {
    if (use_world_space) {
        out.insert(out.end(), positions.begin(), positions.end());
        return;
    }
    glm::mat4 m = transform().local_to_world();
    // The w of 1 makes the matrix's translation apply, so the line follows the object's position
    // too.
    for (const glm::vec3& p : positions) out.push_back(glm::vec3(m * glm::vec4(p, 1.0f)));
}

}  // namespace bt
