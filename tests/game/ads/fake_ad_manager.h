// A stand-in ad manager for the facade tests: records every forwarded call and answers the
// availability checks as told. Registering it and resetting the facade's flags is the fixture's.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/ads/AdManagerLink.h"
#include "game/ads/KivAdsManager.h"

namespace ads_test {

class FakeAdManager : public AdManagerLink {
public:
    std::vector<std::string> calls;
    bool initialized = false;  // what IsInitialized answers (not recorded as a call)
    bool interstitial_ready = false;
    bool rewarded_ready = false;
    AdAction init_callback;
    AdAction reward_callback;

    bool IsInitialized() override { return initialized; }
    void initializeAds(bool consent, AdAction callBack) override {
        calls.push_back(std::string("initializeAds ") + (consent ? "true" : "false"));
        init_callback = std::move(callBack);
    }
    void ShowBannerAd(BannerSize size, int position) override {
        calls.push_back("ShowBannerAd " + std::to_string(static_cast<int>(size)) + " " + std::to_string(position));
    }
    void HideBannerAd() override { calls.push_back("HideBannerAd"); }
    void ShowLargeBannerAd(BannerSize size, int position) override {
        calls.push_back("ShowLargeBannerAd " + std::to_string(static_cast<int>(size)) + " " + std::to_string(position));
    }
    void HideLargeBannerAd() override { calls.push_back("HideLargeBannerAd"); }
    bool isInterstitialAdAvailable() override {
        calls.push_back("isInterstitialAdAvailable");
        return interstitial_ready;
    }
    void ShowInterstitialAd() override { calls.push_back("ShowInterstitialAd"); }
    bool isRewardedAdAvailable() override {
        calls.push_back("isRewardedAdAvailable");
        return rewarded_ready;
    }
    void ShowRewardedAd(AdAction callBack) override {
        calls.push_back("ShowRewardedAd");
        reward_callback = std::move(callBack);
    }
};

// Every ads test starts with no manager, cleared flags and a quiet, empty log.
class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        bt::Log::set_echo(false);
        bt::Log::clear_capture();
    }
    void TearDown() override {
        reset();
        bt::Log::set_echo(true);
    }
    void register_fake() {
        AdManagerLink::set_lookup([this]() -> AdManagerLink* { return &fake; });
    }
    static int count_line(const std::string& line) {
        int n = 0;
        for (const auto& l : bt::Log::captured()) n += l == line;
        return n;
    }

    FakeAdManager fake;

private:
    static void reset() {
        AdManagerLink::set_lookup(nullptr);
        KivAdsManager::isInitialized = false;
        KivAdsManager::m_consent = false;
    }
};

}  // namespace ads_test
