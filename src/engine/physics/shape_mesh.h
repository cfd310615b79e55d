// Helpers that turn collider shapes into world-space triangles (for the navigation bake and
// debug views) and describe shape settings in log lines. Triangles wind counter-clockwise
// seen from outside: cross(b - a, c - a) points away from the shape.
#pragma once

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace bt::shape_mesh {

std::string describe(const glm::vec3& v);
float max_abs(const glm::vec3& v);

// A box of half extents `half` around `center`, both in the space that `to_world` maps from.
void box(const glm::mat4& to_world, const glm::vec3& center, const glm::vec3& half, std::vector<glm::vec3>& out);

// A capsule (a ball when `straight` is 0) of world radius `r` around the world point `center`;
// its straight part runs along local axis `axis` (0, 1, 2) of `rotation`.
void capsule(const glm::vec3& center, const glm::quat& rotation, float r, float straight, int axis,
             std::vector<glm::vec3>& out);

// Appends a triangle unless it has no area.
void add_triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, std::vector<glm::vec3>& out);

}  // namespace bt::shape_mesh
