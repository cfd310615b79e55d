// The advertising SDK's plain types: formats, banner sizes and positions, rewards, paid values
// and errors. Shared by the SDK interface, its stand-in and whatever draws the adverts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bt::ads {

enum class AdFormat : int32_t {
    Banner = 0,                // a view inside the game's screen (any size)
    Interstitial = 1,          // full screen, closable
    Rewarded = 2,              // full-screen video that earns a reward when watched to its end
    RewardedInterstitial = 3,  // full screen, earns a reward, loaded through a completion
    AppOpen = 4,               // full screen at launch, loaded through a completion
};

// "banner", "interstitial", "rewarded", "rewarded_interstitial", "app_open".
std::string_view format_name(AdFormat format);
bool format_from_name(std::string_view name, AdFormat& out);
bool is_full_screen(AdFormat format);
// Formats whose show earns a reward once the video has played to its end.
bool earns_reward(AdFormat format);
// Formats whose fill is paced: the full-screen adverts that come up during play without the
// player asking (interstitial, rewarded interstitial). A rewarded video is asked for, and the
// app-open advert comes once a launch.
bool is_paced_format(AdFormat format);

// Where a banner sits: the same values as the game's banner positions.
enum class AdPosition : int32_t {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6,
};
constexpr int32_t kAdPositionCount = 7;
std::string_view position_name(AdPosition position);  // "top", "bottom right", ...

// A banner's size in density-independent units. The smart banner spans the screen's width and
// takes its height from the screen's (see smart_height).
struct AdSize {
    int32_t width = 320;
    int32_t height = 50;
    bool full_width = false;

    static AdSize banner() { return {320, 50, false}; }
    static AdSize medium_rectangle() { return {300, 250, false}; }
    static AdSize smart_banner() { return {0, 0, true}; }
    // The smart banner's height on a screen `screen_height_dp` tall: 32, 50 or 90.
    static int32_t smart_height(float screen_height_dp);

    bool operator==(const AdSize&) const = default;
};
std::string to_string(const AdSize& size);  // "smart banner", "300x250"

enum class AdOrientation : int32_t { Portrait = 0, LandscapeLeft = 1, LandscapeRight = 2 };

struct AdReward {
    std::string type = "coins";
    double amount = 1;
};

// A paid event: what the advert earned, in millionths of the currency's unit.
struct AdValue {
    std::string currency_code = "USD";
    int64_t value_micros = 0;
};

struct AdError {
    std::string message;
};

struct AdInitStatus {
    bool ready = true;
    std::string description;
};

}  // namespace bt::ads
