/*
 * Searches the units in list order; the pointer aims into units, so changing that vector can
 * invalidate it.
 */
#include "sdk/ads/ad_sdk_config.h"

namespace bt::ads {

const AdUnitConfig* AdSdkConfig::find(const std::string& id) const {
    for (const auto& unit : units)
        if (unit.id == id) return &unit;
    return nullptr;
}

}  // namespace bt::ads
