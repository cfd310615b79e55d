// content/ads.json: the shipped units, and every kind of wrong value refused by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "game/ads/AppOpenAdManager.h"
#include "scenes/content/content_loader.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

TEST(AdsContent, ShippedUnitsAreKnownToTheSdkWithFormats) {
    auto loaded = bt::load_content(bt::shipped_content_dir());
    // The message is streamed only when the assertion fails, which is when the variant holds a
    // string; std::get<std::string> on content that loaded would throw.
    ASSERT_TRUE(std::holds_alternative<bt::GameContent>(loaded)) << std::get<std::string>(loaded);
    const bt::AdsContent& ads = std::get<bt::GameContent>(loaded).ads;
    using bt::ads::AdFormat;
    // Both banner lists share one format, so the format alone does not tell which list a unit
    // belongs to.
    const std::pair<const std::vector<std::string>*, AdFormat> lists[] = {
        {&ads.banner, AdFormat::Banner},
        {&ads.large_banner, AdFormat::Banner},
        {&ads.interstitial, AdFormat::Interstitial},
        {&ads.rewarded, AdFormat::Rewarded},
        {&ads.rewarded_interstitial, AdFormat::RewardedInterstitial},
    };
    std::size_t listed = 1;  // the app-open unit
    for (const auto& [ids, format] : lists) {
        EXPECT_FALSE(ids->empty());
        listed += ids->size();
        for (const auto& id : *ids) {
            const bt::ads::AdUnitConfig* unit = ads.sdk.find(id);
            ASSERT_TRUE(unit) << id;
            EXPECT_EQ(unit->format, format) << id;
        }
    }
    ASSERT_TRUE(ads.sdk.find(ads.app_open));
    EXPECT_EQ(ads.sdk.find(ads.app_open)->format, AdFormat::AppOpen);
    EXPECT_EQ(ads.app_open, AppOpenAdManager::kDefaultAppOpenID) << "the component's own default is the shipped unit";
    // Every listed id was found above, so equal totals mean the SDK knows no unit that the lists
    // leave out. An id in two lists would be counted twice and break the sum.
    EXPECT_EQ(ads.sdk.units.size(), listed);
    EXPECT_GT(ads.sdk.video_seconds, 0);
    // The player meets at most one unasked-for full-screen advert in two minutes.
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::RewardedInterstitial}) {
        // The count is asserted first because at() throws for a format without pacing, and the
        // failure would then not name the format.
        ASSERT_TRUE(ads.sdk.pacing.count(format)) << bt::ads::format_name(format);
        EXPECT_GE(ads.sdk.pacing.at(format).interval, 120);
        EXPECT_GE(ads.sdk.pacing.at(format).after_app_open, 60);
    }
    EXPECT_FALSE(ads.sdk.pacing.count(AdFormat::Rewarded));
}

// One edit of the parsed ads.json and a piece of the message it must bring. A piece is enough, so
// some cases leave out the file name or the rest of the line.
struct BadCase {
    std::function<void(json&)> edit;
    const char* says;
};

TEST(AdsContent, WrongValuesAreRefusedNamingTheFieldAndTheValue) {
    // The other files stay as shipped, so a refusal comes from the edit. Ids must be unique across
    // lists and not just within one: large_banner[0] is refused for an id that banner[0] holds.
    // Entries are named by their index from 0, and of two equal ids the later one is refused.
    const BadCase cases[] = {
        {[](json& j) { j["banner"] = json::array(); }, "ads.json: banner: needs at least one ad unit"},
        {[](json& j) { j.erase("rewarded"); }, "ads.json: (top): missing field \"rewarded\""},
        {[](json& j) { j["interstitial"][1]["id"] = j["interstitial"][0]["id"]; },
         "ads.json: interstitial[1].id: this ad unit id is used already, got \"bt-inter-1\""},
        {[](json& j) { j["large_banner"][0]["id"] = j["banner"][0]["id"]; }, "large_banner[0].id: this ad unit id is used already"},
        {[](json& j) { j["rewarded"][0]["id"] = ""; }, "rewarded[0].id: must not be empty"},
        {[](json& j) { j["banner"][2]["fills"] = "sometimes"; }, "banner[2].fills: expected true or false, got \"sometimes\""},
        {[](json& j) { j["app_open"]["latency"] = -1; }, "app_open.latency: must not be negative, got -1"},
        {[](json& j) { j["banner"][0]["latency"] = 600; }, "banner[0].latency: must be at most 60 seconds, got 600"},
        {[](json& j) { j["video_seconds"] = 0; }, "video_seconds: must be more than 0, got 0"},
        {[](json& j) { j["rewarded_interstitial_required"] = 1; }, "rewarded_interstitial_required: expected true or false"},
        {[](json& j) { j["app_open"] = json::array(); }, "app_open: expected an object"},
        {[](json& j) { j.erase("pacing"); }, "ads.json: (top): missing field \"pacing\""},
        {[](json& j) { j["pacing"]["rewarded"] = j["pacing"]["interstitial"]; },
         "pacing.rewarded: only interstitial and rewarded_interstitial are paced: the player asks for a rewarded video"},
        {[](json& j) { j["pacing"]["app_open"] = j["pacing"]["interstitial"]; }, "pacing.app_open: only interstitial and"},
        {[](json& j) { j["pacing"]["popup"] = j["pacing"]["interstitial"]; },
         "pacing.popup: \"popup\" is not an advert format (interstitial or rewarded_interstitial)"},
        {[](json& j) { j["pacing"]["interstitial"]["interval"] = -120; }, "pacing.interstitial.interval: must not be negative, got -120"},
        {[](json& j) { j["pacing"]["rewarded_interstitial"]["after_app_open"] = 7200; },
         "pacing.rewarded_interstitial.after_app_open: must be at most 3600 seconds, got 7200"},
        {[](json& j) { j["pacing"]["interstitial"].erase("after_app_open"); },
         "pacing.interstitial: missing field \"after_app_open\""},
        {[](json& j) { j["pacing"]["interstitial"]["every"] = 90; },
         "pacing.interstitial.every: unknown field (did you mean \"interval\"?)"},
        {[](json& j) { j["pacing"] = json::array(); }, "pacing: expected an object"},
    };
    const fs::path dir = fs::path(::testing::TempDir()) / "content_bad_ads";
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.says);
        // Starting from a fresh copy keeps one case's edit out of the next and clears what a
        // failed run left behind. fs::copy without the recursive option takes only the files
        // directly inside the folder, so content in a subfolder would not reach the copy.
        fs::remove_all(dir);
        fs::copy(bt::shipped_content_dir(), dir);
        json j = json::parse(std::ifstream(dir / "ads.json"));
        c.edit(j);
        // This stream and the one that read the file are temporaries, each closed at the end of
        // its own statement. The file is therefore no longer being read when it is written, and is
        // complete when load_content opens it.
        std::ofstream(dir / "ads.json") << j.dump(1);
        auto loaded = bt::load_content(dir);
        ASSERT_TRUE(std::holds_alternative<std::string>(loaded));
        EXPECT_NE(std::get<std::string>(loaded).find(c.says), std::string::npos) << std::get<std::string>(loaded);
    }
    // The last case's folder still has all the other files in place, so taking away ads.json alone
    // shows how a missing file is named.
    fs::remove(dir / "ads.json");
    auto missing = bt::load_content(dir);
    ASSERT_TRUE(std::holds_alternative<std::string>(missing));
    EXPECT_NE(std::get<std::string>(missing).find("ads.json: cannot be read"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
