/*
 * Collects triangles as a flat vertex list plus draw calls that index runs of it; a triangle
 * either extends the last call or opens a new one, which keeps draw order.
 */
#include "frontend/ui/quad_batch.h"

namespace bt::frontend {

void QuadBatch::clear() {
    vertices_.clear();
    calls_.clear();
}

void QuadBatch::add_triangle(int page, const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    const bool joins = !calls_.empty() && (page == kNoPage || calls_.back().page == kNoPage || calls_.back().page == page);
    if (joins) {
        // A call begun by boxes takes the first real page that joins it.
        if (calls_.back().page == kNoPage) calls_.back().page = page;
    } else {
        calls_.push_back({page, vertices_.size(), 0});
    }
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
    calls_.back().count += 3;
}

void QuadBatch::add_quad(int page, const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d) {
    add_triangle(page, a, b, c);
    add_triangle(page, a, c, d);
}

}  // namespace bt::frontend
