// The consent component: the stored consent, the two starts of the advertising SDK, and the
// consent they pass: the player's stored answer.
#include "game/ads/ConsentScript.h"

#include "engine/core/engine.h"
#include "engine/store/settings_store.h"
#include "fake_ad_manager.h"

namespace {

using ads_test::AdsTest;

constexpr const char* kCalling = "Kiv Plugin::Initialize Calling";

class ConsentTest : public AdsTest {
protected:
    // Seconds of game time at 60 frames a second.
    void run_seconds(double seconds) { engine.run_frames(static_cast<int>(seconds * 60 + 0.5)); }

    bt::Engine engine;
};

TEST_F(ConsentTest, StoresConsentStartsSdkNowAndTwoSecondsLater) {
    ASSERT_EQ(engine.store().get_int("ConsentAccepted", -1), -1);
    engine.create_object("Consent").add_component<ConsentScript>();
    // No frame has run yet, so adding the component must itself store the consent and make the
    // first start.
    EXPECT_EQ(engine.store().get_int("ConsentAccepted", -1), 1);
    EXPECT_EQ(count_line(kCalling), 1) << "the first start is made on enabling";
    EXPECT_FALSE(KivAdsManager::m_consent) << "the player has not been asked yet";

    // Rounded to whole frames, 1.9 s is 114 frames and the next 0.2 s adds 12, which makes 2.1 s:
    // the two checks close in on the 2 second mark from both sides.
    run_seconds(1.9);
    EXPECT_EQ(count_line(kCalling), 1);
    run_seconds(0.2);
    EXPECT_EQ(count_line(kCalling), 2) << "the second start comes 2 seconds after enabling";
    run_seconds(5);
    EXPECT_EQ(count_line(kCalling), 2) << "and there is no third";
}

TEST_F(ConsentTest, TheSecondStartWaitsForGameTime) {
    // Set before the component exists, so the whole wait runs at half speed. 3.9 s is 234 frames
    // or 1.95 s of game time; 12 more frames bring it to 2.05 s.
    engine.time().set_time_scale(0.5f);
    engine.create_object("Consent").add_component<ConsentScript>();
    run_seconds(3.9);  // 1.95 s of game time
    EXPECT_EQ(count_line(kCalling), 1);
    run_seconds(0.2);
    EXPECT_EQ(count_line(kCalling), 2);
}

TEST_F(ConsentTest, AnInitialisedSdkIsNotStartedAgain) {
    KivAdsManager::isInitialized = true;
    engine.create_object("Consent").add_component<ConsentScript>();
    run_seconds(3);
    EXPECT_EQ(engine.store().get_int("ConsentAccepted", -1), 1) << "consent is stored all the same";
    EXPECT_EQ(count_line(kCalling), 0);
}

TEST_F(ConsentTest, TheSecondStartIsSkippedWhenTheSdkCameUpMeanwhile) {
    register_fake();
    engine.create_object("Consent").add_component<ConsentScript>();
    run_seconds(1);
    // Set by hand because the fake's initializeAds only records the call and keeps the callback.
    // At 1 s the first start is over and the second still pending.
    KivAdsManager::isInitialized = true;
    run_seconds(2);
    EXPECT_EQ(count_line(kCalling), 1);
    EXPECT_EQ(fake.calls, std::vector<std::string>{"initializeAds false"});
}

TEST_F(ConsentTest, EachEnablingActsAgainAndReachesTheManager) {
    register_fake();
    engine.store().set_int("ConsentValue", 2);
    ConsentScript& consent = engine.create_object("Consent").add_component<ConsentScript>();
    // Longer than the 2 second wait, so the delayed start is done before the component is disabled
    // and each enabling adds two starts, four in all.
    run_seconds(3);
    consent.set_enabled(false);
    consent.set_enabled(true);
    run_seconds(3);
    EXPECT_EQ(count_line(kCalling), 4);
    EXPECT_EQ(fake.calls, std::vector<std::string>(4, "initializeAds true"));
}

TEST_F(ConsentTest, BothStartsPassTheStoredAnswerAsTheConsent) {
    struct Case {
        const char* name;
        int stored;  // -1: absent
        bool consent;
    } cases[] = {
        {"never asked", -1, false},
        {"said yes", 2, true},
        {"said no thanks", 1, false},
        {"a value no answer writes", 3, false},
    };
    register_fake();
    for (const Case& c : cases) {  // the absent value first, before any is stored
        SCOPED_TRACE(c.name);
        fake.calls.clear();
        if (c.stored >= 0) engine.store().set_int("ConsentValue", c.stored);
        engine.create_object(c.name).add_component<ConsentScript>();
        // 132 frames take this component past its second start, so none is left pending to add a
        // call to the next case, which shares the engine and the fake.
        run_seconds(2.2);
        const std::string call = std::string("initializeAds ") + (c.consent ? "true" : "false");
        EXPECT_EQ(fake.calls, std::vector<std::string>(2, call));
        EXPECT_EQ(KivAdsManager::m_consent, c.consent);
    }
}

}  // namespace
