/*
 * Turns the adverts file into an AdsContent, checking each value as it is read. One UnitReader
 * serves all the formats: it returns the ids for each format's own list and appends every unit's
 * full settings to the shared sdk.units. Because that reader is shared, an id must be unique
 * across the formats, not just within one. The first wrong value ends the load with an exception,
 * so no half-read result is returned.
 */
#include "scenes/content/ads_loader.h"

#include <map>
#include <set>
#include <string>

#include "scenes/content/content_bounds.h"
#include "scenes/content/json_reader.h"

namespace bt {
namespace {

constexpr float kMaxSeconds = 60;

// zero_allowed separates waits that may be nil, such as a latency, from the video's length, which
// may not. The upper limit is inclusive: 60 passes and 60.5 is refused.
float seconds(const JsonReader& r, bool zero_allowed) {
    float s = r.number();
    if (s < 0 || (!zero_allowed && s == 0)) r.fail(zero_allowed ? "must not be negative" : "must be more than 0");
    if (s > kMaxSeconds) r.fail("must be at most 60 seconds");
    return s;
}

// Holds a reference to the caller's AdSdkConfig, so it must not outlive it. `seen` gathers ids
// over all calls.
struct UnitReader {
    ads::AdSdkConfig& sdk;
    std::set<std::string> seen;

    std::string read(const JsonReader& r, ads::AdFormat format) {
        r.only({"id", "fills", "latency"});
        ads::AdUnitConfig unit;
        JsonReader id = r.at("id");
        unit.id = id.plain_id(kMostIdLength);
        // insert reports false for an id already in the set, so an id listed under banner and
        // again under large_banner is refused at the second place. Failing on `id` rather than `r`
        // makes the message point at the id field.
        if (!seen.insert(unit.id).second) id.fail("this ad unit id is used already");
        unit.format = format;
        unit.fills = r.at("fills").boolean();
        unit.latency = seconds(r.at("latency"), true);
        sdk.units.push_back(unit);
        return unit.id;
    }

    std::vector<std::string> list(const JsonReader& r, ads::AdFormat format) {
        if (r.size(kMostUnitsOfAFormat) == 0) r.fail("needs at least one ad unit");
        std::vector<std::string> ids;
        // File order is kept, since the ad manager falls back along this list from the first id.
        for (std::size_t i = 0; i < r.size(); ++i) ids.push_back(read(r.element(i), format));
        return ids;
    }
};

// How long a cap may hold a format back: an hour is more than any network asks.
constexpr float kMaxPacingSeconds = 3600;

float pacing_seconds(const JsonReader& r) {
    float s = r.number();
    if (s < 0) r.fail("must not be negative");
    if (s > kMaxPacingSeconds) r.fail("must be at most 3600 seconds");
    return s;
}

// "pacing": {"interstitial": {"interval": 120, "after_app_open": 60}, ...}, one entry for each
// paced format; a format left out fills whenever its unit does.
std::map<ads::AdFormat, ads::AdPacing> read_pacing(const JsonReader& r) {
    std::map<ads::AdFormat, ads::AdPacing> out;
    for (const std::string& name : r.keys()) {
        JsonReader entry = r.at(name);
        ads::AdFormat format{};
        if (!ads::format_from_name(name, format))
            entry.fail("\"" + name + "\" is not an advert format (interstitial or rewarded_interstitial)");
        // A separate check from the one above, so that a real format without pacing gets an
        // explanation instead of being called unknown.
        if (!ads::is_paced_format(format))
            entry.fail("only interstitial and rewarded_interstitial are paced: the player asks for a rewarded "
                       "video, the app-open advert comes once a launch and banners stay on screen");
        entry.only({"interval", "after_app_open"});
        ads::AdPacing pacing;
        pacing.interval = pacing_seconds(entry.at("interval"));
        pacing.after_app_open = pacing_seconds(entry.at("after_app_open"));
        out[format] = pacing;
    }
    return out;
}

}  // namespace

AdsContent read_ads(const std::filesystem::path& file) {
    nlohmann::json j = JsonReader::parse_file(file);
    JsonReader r(j, file.string(), "");
    r.only({"start_seconds", "video_seconds", "rewarded_interstitial_required", "banner", "large_banner", "interstitial",
            "rewarded", "rewarded_interstitial", "app_open", "pacing"});
    AdsContent c;
    c.sdk.start_seconds = seconds(r.at("start_seconds"), true);
    c.sdk.video_seconds = seconds(r.at("video_seconds"), false);
    c.rewarded_interstitial_required = r.at("rewarded_interstitial_required").boolean();
    // Bound to c.sdk by reference, so each unit read below lands directly in the result.
    UnitReader units{c.sdk, {}};
    c.banner = units.list(r.at("banner"), ads::AdFormat::Banner);
    // Large banners share the Banner format with the plain ones; only the separate id lists tell
    // them apart.
    c.large_banner = units.list(r.at("large_banner"), ads::AdFormat::Banner);
    c.interstitial = units.list(r.at("interstitial"), ads::AdFormat::Interstitial);
    c.rewarded = units.list(r.at("rewarded"), ads::AdFormat::Rewarded);
    c.rewarded_interstitial = units.list(r.at("rewarded_interstitial"), ads::AdFormat::RewardedInterstitial);
    c.app_open = units.read(r.at("app_open"), ads::AdFormat::AppOpen);
    // The key is required, but an empty object is accepted and leaves no format paced.
    c.sdk.pacing = read_pacing(r.at("pacing"));
    return c;
}

}  // namespace bt
