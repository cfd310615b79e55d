// NavSolid: a run of triangles in a bake's triangle list that together close a convex
// solid (a box, ball or capsule collider). The bake fills such solids, so the floor that
// runs on under a building does not become a walkable pocket inside it.
#pragma once

#include <cstddef>

namespace bt {

struct NavSolid {
    std::size_t first = 0;  // index of its first triangle (not vertex)
    std::size_t count = 0;  // how many triangles
};

}  // namespace bt
