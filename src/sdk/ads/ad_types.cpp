/*
 * Turns advert formats, banner positions and sizes into text, reads a format back from its name,
 * and sorts formats into full-screen, rewarded and paced. The enum's value is the index into the
 * name tables, so each table must keep the order of its enumerators.
 */
#include "sdk/ads/ad_types.h"

#include <array>

namespace bt::ads {
namespace {
constexpr std::array<std::string_view, 5> kFormatNames = {"banner", "interstitial", "rewarded",
                                                          "rewarded_interstitial", "app_open"};
constexpr std::array<std::string_view, kAdPositionCount> kPositionNames = {
    "top", "bottom", "top left", "top right", "bottom left", "bottom right", "centre"};
}  // namespace

// A negative value becomes a huge index when cast to size_t, so the one comparison catches it as
// well.
std::string_view format_name(AdFormat format) {
    const auto i = static_cast<std::size_t>(format);
    return i < kFormatNames.size() ? kFormatNames[i] : "unknown format";
}

// The match is exact, case included; on failure `out` keeps its old value.
bool format_from_name(std::string_view name, AdFormat& out) {
    for (std::size_t i = 0; i < kFormatNames.size(); ++i) {
        if (kFormatNames[i] != name) continue;
        out = static_cast<AdFormat>(i);
        return true;
    }
    return false;
}

bool is_full_screen(AdFormat format) { return format != AdFormat::Banner; }

bool earns_reward(AdFormat format) {
    return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

bool is_paced_format(AdFormat format) {
    return format == AdFormat::Interstitial || format == AdFormat::RewardedInterstitial;
}

std::string_view position_name(AdPosition position) {
    const auto i = static_cast<std::size_t>(position);
    return i < kPositionNames.size() ? kPositionNames[i] : "unknown position";
}

// Both limits are inclusive: 400 gives 32, 720 gives 50, and anything above that 90.
int32_t AdSize::smart_height(float screen_height_dp) {
    if (screen_height_dp <= 400) return 32;
    if (screen_height_dp <= 720) return 50;
    return 90;
}

std::string to_string(const AdSize& size) {
    if (size.full_width) return "smart banner";
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

}  // namespace bt::ads
