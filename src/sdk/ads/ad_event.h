// AdEvent: one report of an advert to its listener. Listeners are called on the SDK's own
// thread, never on the game's: a receiver hands what it needs to its main thread (see
// MainThreadQueue) and touches no game state there.
//
// The two generations of events: banners, interstitials and rewarded videos report opening
// and closed; rewarded interstitials and app-open adverts report presented and dismissed (and
// failed to show means failed to present for them).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "sdk/ads/ad_types.h"

namespace bt::ads {

enum class AdEventKind : int32_t {
    Loaded,
    FailedToLoad,   // message
    Opening,
    Closed,
    Presented,
    Dismissed,
    FailedToShow,   // message
    EarnedReward,   // reward
    Impression,
    Paid,           // value
};

std::string_view event_name(AdEventKind kind);  // "loaded", "failed to load", ...

struct AdEvent {
    AdEventKind kind = AdEventKind::Loaded;
    uint64_t ad_id = 0;       // the advert that reports
    AdFormat format = AdFormat::Banner;
    std::string message;      // FailedToLoad, FailedToShow
    AdReward reward;          // EarnedReward
    AdValue value;            // Paid
};

using AdListener = std::function<void(const AdEvent&)>;

}  // namespace bt::ads
