// A stand-in SDK on its own (no engine): a few units, a clock the test moves, and a recorder
// that keeps every event with the thread it arrived on.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "sdk/ads/simulated_ad_sdk.h"

namespace ads_sdk_test {

using namespace bt::ads;

inline AdSdkConfig test_config() {
    AdSdkConfig c;
    c.start_seconds = 0.2;
    c.video_seconds = 5;
    c.units = {{"banner-a", AdFormat::Banner, true, 0.5},      {"banner-dry", AdFormat::Banner, false, 0.5},
               {"inter-a", AdFormat::Interstitial, true, 1.0}, {"inter-dry", AdFormat::Interstitial, false, 0.5},
               {"video-a", AdFormat::Rewarded, true, 1.0},
               {"ri-a", AdFormat::RewardedInterstitial, true, 1.0}, {"open-a", AdFormat::AppOpen, true, 0.5}};
    return c;
}

// Events as they arrive, from whichever thread; read once the SDK has delivered.
struct Recorder {
    std::mutex mutex;
    std::vector<AdEvent> events;
    std::vector<std::thread::id> threads;

    AdListener listener() {
        return [this](const AdEvent& e) {
            std::lock_guard lock(mutex);
            events.push_back(e);
            threads.push_back(std::this_thread::get_id());
        };
    }
    std::vector<AdEventKind> kinds() {
        std::lock_guard lock(mutex);
        std::vector<AdEventKind> out;
        for (const auto& e : events) out.push_back(e.kind);
        return out;
    }
    void clear() {
        std::lock_guard lock(mutex);
        events.clear();
        threads.clear();
    }
};

struct SimTest : ::testing::Test {
    SimulatedAdSdk sdk{test_config()};
    Recorder rec;
    double clock = 0;

    SimTest() {
        bt::Log::set_echo(false);
        bt::Log::clear_capture();
    }
    ~SimTest() override { bt::Log::set_echo(true); }

    void advance(double seconds) {
        clock += seconds;
        sdk.advance(clock);
    }
    static AdRequest npa(const char* value) { return AdRequest::Builder().add_extra("npa", value).build(); }
};

}  // namespace ads_sdk_test
