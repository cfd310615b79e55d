// RenderScaleGovernor: how many of the world's pixels are drawn, chosen from how long the
// frames take. The world is drawn at a share (the scale, 0.5..1) of its base size; the frame
// intervals are read in windows of kWindow frames and each window's median decides:
//   - over budget: the scale falls at once, by as much as the pixels are to blame (a frame's
//     cost goes with the pixel count, the square of the scale), at most kMaxFall a window;
//   - at the lowest scale and still over: the quality steps down (QualityPreset::stepped_down),
//     the shadows last;
//   - with room: after a calm stretch the quality steps back up first, then the scale rises
//     by kRise. A rise that brought the frames over budget doubles the calm stretch needed
//     before the next one, so a device at its limit settles instead of swinging.
// A fixed scale (the command line's) turns the governor off: frames change nothing.
#pragma once

#include <array>
#include <optional>

#include <glm/vec2.hpp>

namespace bt::frontend {

class RenderScaleGovernor {
public:
    static constexpr int kWindow = 20;            // frames in a window
    static constexpr float kLowest = 0.5f;
    static constexpr float kMaxFall = 0.15f;      // of the scale, in one window
    static constexpr float kRise = 0.05f;
    static constexpr double kOver = 1.15;         // median above budget x this: over
    static constexpr double kRoom = 1.05;         // median at or below budget x this: room
    static constexpr int kCalmWindows = 3;        // windows with room before a step up
    static constexpr int kMaxCalmWindows = 24;
    static constexpr int kStuckWindows = 2;       // windows over at the lowest scale before a step down
    static constexpr int kMaxQualityDrop = 3;
    // A longer gap (a hidden tab, a load) counts as this long: one such frame in a window moves
    // no median, and a device that is this slow every frame still counts as slow.
    static constexpr double kLongestMs = 250.0;

    explicit RenderScaleGovernor(double budget_ms = 1000.0 / 60.0) : budget_ms_(budget_ms) {}

    // One frame's interval since the last one, in ms.
    void add_frame(double interval_ms);
    void set_budget_ms(double ms) { budget_ms_ = ms; }
    // The highest scale allowed (the device's quality may ask for fewer pixels); clamped to kLowest..1.
    void set_ceiling(float ceiling);
    // A fixed scale (clamped to kFixedLowest..1) with no quality drop; empty: governed again.
    void set_fixed(std::optional<float> scale);
    static constexpr float kFixedLowest = 0.25f;

    float scale() const { return scale_; }
    int quality_drop() const { return drop_; }  // 0..kMaxQualityDrop steps below the device's quality
    bool governed() const { return !fixed_; }

    // The world's base size for a viewport: all of it up to `max_pixels`, else the largest size of
    // the same shape that fits, so a dense phone screen is not drawn pixel for pixel.
    static glm::ivec2 base_size(glm::ivec2 viewport, double max_pixels = kMaxPixels);
    static constexpr double kMaxPixels = 2.0e6;
    // A screen with more device pixels to the point than this draws the world at this density:
    // past it a phone's extra pixels are too small to see in a moving 3D picture.
    static constexpr float kMaxPixelRatio = 2.0f;
    // The most pixels the world gets on a screen of `pixel_ratio` device pixels to the point.
    static double max_pixels_for(glm::ivec2 viewport, float pixel_ratio);
    // base_size() at `scale`, at least 1x1.
    static glm::ivec2 scaled_size(glm::ivec2 viewport, float scale, double max_pixels = kMaxPixels);

private:
    void judge(double median_ms);

    double budget_ms_;
    float ceiling_ = 1.0f;
    float scale_ = 1.0f;
    int drop_ = 0;
    bool fixed_ = false;
    std::array<double, kWindow> window_{};
    int filled_ = 0;
    int calm_ = 0;                     // windows with room in a row
    int calm_needed_ = kCalmWindows;
    int stuck_ = 0;                    // windows over at the lowest scale in a row
    bool just_rose_ = false;           // the last change was a step up
};

}  // namespace bt::frontend
