// ShadowCache: the casters that stand still (houses, trees, fences, props at rest) drawn once
// into a map of their own, kept while the sun's frustum, the map's size and the set of still
// casters stay as they were. Each frame's map is then a copy of it with the moving casters (the
// dog, animals, people, props in flight) drawn over, or the cached map itself when none moves.
// The copy is kept from frame to frame: only the texels the moving casters covered last time
// are copied back (copying the whole map costs more than drawing every caster into it).
// A caster counts as still once its world matrix and mesh have not changed for kStillFrames
// frames; one that starts moving leaves the set, which redraws the cache once.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "frontend/render3d/shadow_map.h"

namespace bt::frontend {

class ShadowCache {
public:
    static constexpr int kStillFrames = 3;

    bool ensure(int size, std::string& error) { return map_.ensure(size, error); }
    const ShadowMap& map() const { return map_; }

    // Called once per frame before still(): ages the record of the casters seen.
    void next_frame();
    // Whether the caster `key` (stable while it lives) with `mesh` at `world` has stood still.
    bool still(const void* key, const void* mesh, const glm::mat4& world);

    // True when the cached map must be drawn again for the still casters `keys` (in the order
    // the pass met them) under `light_view_proj`; remembers them as what the map now holds.
    bool stale(const glm::mat4& light_view_proj, const std::vector<const void*>& keys);

    // The frame's map `frame` made the cache's copy again, but for the texels (x0, y0, x1, y1)
    // about to be drawn over, which it remembers for the next frame.
    void restore(const ShadowMap& frame, const glm::ivec4& drawn_over);

private:
    struct Track {
        const void* mesh = nullptr;
        glm::mat4 world{1.0f};
        int unchanged = 0;  // frames in a row at this matrix
        long seen = 0;      // the frame last seen
    };

    ShadowMap map_;
    std::unordered_map<const void*, Track> tracks_;
    long frame_ = 0;
    bool valid_ = false;
    glm::mat4 light_view_proj_{0.0f};
    int size_ = 0;
    std::vector<const void*> keys_;
    bool frame_copied_ = false;  // the frame's map is the cache's copy outside dirty_
    glm::ivec4 dirty_{0};
};

}  // namespace bt::frontend
