/*
 * Turns frame times into a render scale and a quality drop, and a scale into pixel sizes.
 * add_frame() fills a window and hands its median to judge(), whose counters carry over from
 * window to window. The sizing functions are static and use none of that state.
 */
#include "frontend/render3d/render_scale_governor.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace bt::frontend {

void RenderScaleGovernor::set_ceiling(float ceiling) {
    ceiling_ = std::clamp(ceiling, kLowest, 1.0f);
    // A lower ceiling takes effect at once; a higher one only lets judge() climb to it in steps.
    if (!fixed_) scale_ = std::min(scale_, ceiling_);
}

void RenderScaleGovernor::set_fixed(std::optional<float> scale) {
    fixed_ = scale.has_value();
    filled_ = calm_ = stuck_ = 0;
    calm_needed_ = kCalmWindows;
    just_rose_ = false;
    drop_ = 0;
    scale_ = fixed_ ? std::clamp(*scale, kFixedLowest, 1.0f) : ceiling_;
}

void RenderScaleGovernor::add_frame(double interval_ms) {
    // Written as a negation so that NaN is turned away along with zero and negative intervals.
    if (fixed_ || !(interval_ms > 0.0)) return;
    window_[static_cast<std::size_t>(filled_++)] = std::min(interval_ms, kLongestMs);
    if (filled_ < kWindow) return;
    filled_ = 0;
    std::array<double, kWindow> sorted = window_;
    std::nth_element(sorted.begin(), sorted.begin() + kWindow / 2, sorted.end());
    judge(sorted[kWindow / 2]);
}

void RenderScaleGovernor::judge(double median_ms) {
    if (median_ms > budget_ms_ * kOver) {
        calm_ = 0;
        // Repeated failed rises make the wait 3, 6, 12, then 24 windows.
        if (just_rose_) calm_needed_ = std::min(calm_needed_ * 2, kMaxCalmWindows);
        just_rose_ = false;
        if (scale_ > kLowest) {
            stuck_ = 0;
            // Pixels go with the square of the scale: the scale that would have met the budget.
            const float wanted = scale_ * static_cast<float>(std::sqrt(budget_ms_ / median_ms));
            // With a 16.7 ms budget and a 33.3 ms median at scale 1, wanted is 0.71, but the fall
            // limit holds the result at 0.85.
            scale_ = std::max({wanted, scale_ - kMaxFall, kLowest});
        } else if (++stuck_ >= kStuckWindows && drop_ < kMaxQualityDrop) {
            stuck_ = 0;
            ++drop_;
        }
        return;
    }
    stuck_ = 0;
    if (median_ms > budget_ms_ * kRoom) {
        calm_ = 0;  // near the budget: hold
        return;
    }
    if (++calm_ < calm_needed_) return;
    calm_ = 0;
    if (drop_ > 0) {
        --drop_;
        just_rose_ = true;
    } else if (scale_ < ceiling_) {
        scale_ = std::min(scale_ + kRise, ceiling_);
        just_rose_ = true;
    } else {
        // At the top with room to spare: a later fall is not the rise's fault.
        just_rose_ = false;
        calm_needed_ = kCalmWindows;
    }
}

glm::ivec2 RenderScaleGovernor::base_size(glm::ivec2 viewport, double max_pixels) {
    const double pixels = static_cast<double>(viewport.x) * static_cast<double>(viewport.y);
    if (pixels <= max_pixels || pixels <= 0.0) return viewport;
    const double shrink = std::sqrt(max_pixels / pixels);
    return glm::max(glm::ivec2(static_cast<int>(viewport.x * shrink), static_cast<int>(viewport.y * shrink)),
                    glm::ivec2(1));
}

double RenderScaleGovernor::max_pixels_for(glm::ivec2 viewport, float pixel_ratio) {
    const double pixels = static_cast<double>(viewport.x) * static_cast<double>(viewport.y);
    if (!(pixel_ratio > kMaxPixelRatio)) return kMaxPixels;
    // Density counts along both axes, hence the square: at ratio 3 the share is 2/3, so 1200 x
    // 2400 gets 4/9 of its pixels, 1.28 million.
    const double share = static_cast<double>(kMaxPixelRatio) / static_cast<double>(pixel_ratio);
    return std::min(kMaxPixels, pixels * share * share);
}

glm::ivec2 RenderScaleGovernor::scaled_size(glm::ivec2 viewport, float scale, double max_pixels) {
    const glm::vec2 base(base_size(viewport, max_pixels));
    return glm::max(glm::ivec2(base * scale + 0.5f), glm::ivec2(1));
}

}  // namespace bt::frontend
