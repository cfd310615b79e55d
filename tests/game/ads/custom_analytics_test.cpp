// Design events: the name rule, the service they reach, the line, and the guard.
#include "game/ads/CustomAnalytics.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/plain_text.h"
#include "sdk/analytics/analytics_service.h"

namespace {

// Log echo and capture are static and outlive a test, so each test starts with an empty capture
// and hands the echo back switched on.
class DesignEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        bt::Log::set_echo(false);
        bt::Log::clear_capture();
    }
    void TearDown() override { bt::Log::set_echo(true); }
};

struct NameCase {
    const char* sent;
    const char* logged;
};

TEST_F(DesignEventTest, SpacesBecomeUnderscoresAndTheEventIsSent) {
    // Each space turns into its own underscore, with no trimming or merging: the space after the
    // underscore in the third case gives two in a row, and a tab is left as it is.
    const NameCase cases[] = {
        {"Rated_from_Gameplay", "Rated_from_Gameplay"},
        {"Quest Started 3", "Quest_Started_3"},
        {"Destruction_Level_Completed_ 10", "Destruction_Level_Completed__10"},
        {"  lead and trail  ", "__lead_and_trail__"},
        {" ", "_"},
        {"tab\tstays", "tab\tstays"},
    };
    // One service serves all cases, so its events pile up and are compared once at the end, while
    // the log is cleared for each case.
    bt::Engine engine;
    auto& analytics = engine.add_service<bt::AnalyticsService>();
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        bt::Log::clear_capture();
        CustomAnalytics::logDesignEvent(c.sent);
        // The event keeps its tab; the log line writes it out.
        EXPECT_EQ(bt::Log::captured(), std::vector<std::string>{"Analytics: " + bt::escape_controls(c.logged)});
        expected.push_back(c.logged);
    }
    EXPECT_EQ(analytics.events(), expected);
}

TEST_F(DesignEventTest, WithoutAServiceTheLineIsStillWritten) {
    bt::Engine engine;
    CustomAnalytics::logDesignEvent("Quest Failed 2");
    EXPECT_EQ(bt::Log::captured(), std::vector<std::string>{"Analytics: Quest_Failed_2"});
}

TEST_F(DesignEventTest, WithoutAnEngineTheLineIsStillWritten) {
    // An engine still current here would turn this into the case of an engine without the service.
    ASSERT_EQ(bt::Engine::current(), nullptr);
    CustomAnalytics::logDesignEvent("Quest_Completed_4");
    EXPECT_EQ(bt::Log::captured(), std::vector<std::string>{"Analytics: Quest_Completed_4"});
}

TEST_F(DesignEventTest, AMissingNameIsLoggedAsAnErrorAndNotPassedOn) {
    bt::Engine engine;
    auto& analytics = engine.add_service<bt::AnalyticsService>();
    EXPECT_NO_THROW(CustomAnalytics::logDesignEvent(""));
    ASSERT_EQ(bt::Log::captured().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(bt::Log::captured()[0].rfind("Analytics: Error in Analytics: ", 0), 0u) << bt::Log::captured()[0];
    EXPECT_GT(bt::Log::captured()[0].size(), std::string("Analytics: Error in Analytics: ").size())
        << "the line carries the reason";
    EXPECT_TRUE(analytics.events().empty());
}

TEST_F(DesignEventTest, ScriptsCanSendAnEventByName) {
    bt::Engine engine;
    auto& analytics = engine.add_service<bt::AnalyticsService>();
    const bt::OpInfo* op = CustomAnalytics::static_type().find_op("logDesignEvent");
    ASSERT_NE(op, nullptr);
    // The function is static, so the null stands where an object would be passed. The argument has
    // spaces and is counted with underscores: the name rule holds on this path too.
    op->call(nullptr, bt::Value("Quest Started 1"));
    EXPECT_EQ(analytics.count("Quest_Started_1"), 1);
}

}  // namespace
