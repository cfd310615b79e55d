// QuadBatch: the UI's triangles for one frame, in draw order, cut into draw calls only where
// the atlas page changes. Boxes sample no texture, so they ride along in any draw call.
#pragma once

#include <cstddef>
#include <vector>

#include "frontend/ui/ui_vertex.h"

namespace bt::frontend {

struct UiDrawCall {
    int page = -1;          // atlas page to bind (-1: the call samples nothing)
    std::size_t first = 0;  // first vertex
    std::size_t count = 0;  // vertices (three per triangle)
};

class QuadBatch {
public:
    static constexpr int kNoPage = -1;

    void clear();
    // `page` is the atlas page the triangle samples, or kNoPage for a box.
    void add_triangle(int page, const UiVertex& a, const UiVertex& b, const UiVertex& c);
    // Corners in order around the quad (two triangles: a b c, a c d).
    void add_quad(int page, const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<UiDrawCall>& draw_calls() const { return calls_; }

private:
    std::vector<UiVertex> vertices_;
    std::vector<UiDrawCall> calls_;
};

}  // namespace bt::frontend
