/*
 * Reads the ad settings and checks them on the way, reporting each problem through the reader of
 * the value concerned. Each unit goes to two places: its id into the list of its format, and its
 * full settings into the SDK config. UnitReader does both, and remembers the ids it has met.
 */
#include "scenes/content/ads_loader.h"

#include <set>

#include "scenes/content/json_reader.h"

namespace bt {
namespace {

constexpr float kMaxSeconds = 60;

// Accepts up to 60 seconds inclusive. Zero passes for the start time and latencies but not for the
// video length.
float seconds(const JsonReader& r, bool zero_allowed) {
    float s = r.number();
    if (s < 0 || (!zero_allowed && s == 0)) r.fail(zero_allowed ? "must not be negative" : "must be more than 0");
    if (s > kMaxSeconds) r.fail("must be at most 60 seconds");
    return s;
}

struct UnitReader {
    // A reference, so units land directly in the caller's config, which must outlive this reader.
    ads::AdSdkConfig& sdk;
    std::set<std::string> seen;

    std::string read(const JsonReader& r, ads::AdFormat format) {
        ads::AdUnitConfig unit;
        JsonReader id = r.at("id");
        unit.id = id.string();
        if (unit.id.empty()) id.fail("an ad unit id must not be empty");
        // insert() reports false for an id already in the set, whichever format used it first.
        if (!seen.insert(unit.id).second) id.fail("this ad unit id is used already");
        unit.format = format;
        unit.fills = r.at("fills").boolean();
        unit.latency = seconds(r.at("latency"), true);
        sdk.units.push_back(unit);
        return unit.id;
    }

    std::vector<std::string> list(const JsonReader& r, ads::AdFormat format) {
        if (r.size() == 0) r.fail("needs at least one ad unit");
        std::vector<std::string> ids;
        // File order is kept, and with it the fallback order.
        for (std::size_t i = 0; i < r.size(); ++i) ids.push_back(read(r.element(i), format));
        return ids;
    }
};

}  // namespace

AdsContent read_ads(const std::filesystem::path& file) {
    nlohmann::json j = JsonReader::parse_file(file);
    JsonReader r(j, file.string(), "");
    AdsContent c;
    c.sdk.start_seconds = seconds(r.at("start_seconds"), true);
    c.sdk.video_seconds = seconds(r.at("video_seconds"), false);
    c.rewarded_interstitial_required = r.at("rewarded_interstitial_required").boolean();
    // One reader serves all formats, so an id listed under banner cannot come again under
    // rewarded.
    UnitReader units{c.sdk, {}};
    c.banner = units.list(r.at("banner"), ads::AdFormat::Banner);
    // Large banners are registered with the same format as ordinary ones; only the separate id
    // list tells them apart.
    c.large_banner = units.list(r.at("large_banner"), ads::AdFormat::Banner);
    c.interstitial = units.list(r.at("interstitial"), ads::AdFormat::Interstitial);
    c.rewarded = units.list(r.at("rewarded"), ads::AdFormat::Rewarded);
    c.rewarded_interstitial = units.list(r.at("rewarded_interstitial"), ads::AdFormat::RewardedInterstitial);
    // A single unit and not a list, yet it passes the same checks.
    c.app_open = units.read(r.at("app_open"), ads::AdFormat::AppOpen);
    return c;
}

}  // namespace bt
