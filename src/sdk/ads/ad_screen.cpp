/*
 * Counts down a video: 5 seconds shown at 10 leaves 3 at 12.
 */
#include "sdk/ads/ad_screen.h"

#include <algorithm>

namespace bt::ads {

double ShownFullScreen::remaining(double now) const {
    if (!has_video() || video_ended) return 0;
    return std::max(0.0, video_seconds - (now - shown_at));
}

}  // namespace bt::ads
