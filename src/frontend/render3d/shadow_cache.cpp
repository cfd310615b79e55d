/*
 * Counts how long casters have stood still and tracks what the cached and frame maps hold. In a
 * frame, stale() must come before restore(): a changed cache clears frame_copied_, which makes
 * restore() copy the whole map.
 */
#include "frontend/render3d/shadow_cache.h"

namespace bt::frontend {

namespace {
constexpr long kForgetAfter = 300;  // frames unseen before a caster's record goes
}

void ShadowCache::next_frame() {
    ++frame_;
    if (frame_ % kForgetAfter != 0) return;
    std::erase_if(tracks_, [&](const auto& entry) { return frame_ - entry.second.seen > kForgetAfter; });
}

bool ShadowCache::still(const void* key, const void* mesh, const glm::mat4& world) {
    Track& t = tracks_[key];
    // Without this, a second call in one frame would fail the seen test below and reset the count
    // to 1.
    if (t.seen == frame_ && t.unchanged > 0) return t.unchanged >= kStillFrames;  // met twice in a frame
    const bool same = t.seen == frame_ - 1 && t.mesh == mesh && t.world == world;
    t.unchanged = same ? t.unchanged + 1 : 1;
    t.mesh = mesh;
    t.world = world;
    t.seen = frame_;
    return t.unchanged >= kStillFrames;
}

bool ShadowCache::stale(const glm::mat4& light_view_proj, const std::vector<const void*>& keys) {
    const bool same = valid_ && size_ == map_.size() && light_view_proj_ == light_view_proj && keys_ == keys;
    valid_ = true;
    size_ = map_.size();
    light_view_proj_ = light_view_proj;
    if (!same) {
        keys_ = keys;
        frame_copied_ = false;
    }
    return !same;
}

void ShadowCache::restore(const ShadowMap& frame, const glm::ivec4& drawn_over) {
    // An empty dirty_ means nothing was drawn over last time, so no copy is needed.
    if (!frame_copied_ || frame.size() != map_.size()) frame.copy_from(map_);
    else if (dirty_.z > dirty_.x && dirty_.w > dirty_.y) frame.copy_from(map_, dirty_);
    frame_copied_ = true;
    dirty_ = drawn_over;
}

}  // namespace bt::frontend
