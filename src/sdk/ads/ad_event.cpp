/*
 * Turns an ad event kind into fixed lower-case wording; the views point at string literals, so
 * they stay valid for the whole run.
 */
#include "sdk/ads/ad_event.h"

namespace bt::ads {

std::string_view event_name(AdEventKind kind) {
    switch (kind) {
        case AdEventKind::Loaded: return "loaded";
        case AdEventKind::FailedToLoad: return "failed to load";
        case AdEventKind::Opening: return "opening";
        case AdEventKind::Closed: return "closed";
        case AdEventKind::Presented: return "presented";
        case AdEventKind::Dismissed: return "dismissed";
        case AdEventKind::FailedToShow: return "failed to show";
        case AdEventKind::EarnedReward: return "earned reward";
        case AdEventKind::Impression: return "impression";
        case AdEventKind::Paid: return "paid";
    }
    // Reached only by a value that matches no case; without a default label, compilers can warn
    // when an enumerator is left out.
    return "unknown event";
}

}  // namespace bt::ads
