// Fill geometry: which part of an image a Filled image shows, as triangles in the image's own
// unit square ((0, 0) bottom-left, (1, 1) top-right, y up as in layout space), following the
// fill methods and origins of engine/ui/image.h. Radial fills are fans about the pie's centre
// clipped to the square; angles are measured with the pie's extent made square, so a 0.5
// Radial180 fill is exactly one half whatever the rect's shape.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"

namespace bt::frontend {

// How many origins a method has (2 for Horizontal and Vertical, 4 for the radial ones).
int fill_origin_count(FillMethod method);

// Three corners per triangle; empty for amount 0, the whole square (two triangles) for 1.
// An origin out of range is taken as 0 (the caller reports it).
std::vector<glm::vec2> fill_triangles(FillMethod method, int origin, bool clockwise, float amount);

// A point of the unit square on a screen rect (origin top-left, y down).
glm::vec2 unit_to_screen(const UiRect& screen_rect, glm::vec2 unit);

// Triangles clipped to the box [lo, hi] (each triangle becomes a fan of up to five).
std::vector<glm::vec2> clip_triangles(const std::vector<glm::vec2>& triangles, glm::vec2 lo, glm::vec2 hi);

// The area covered by a triangle list (for checks and tests).
float triangles_area(const std::vector<glm::vec2>& triangles);

}  // namespace bt::frontend
