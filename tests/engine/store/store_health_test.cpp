/*
 * Checks two pieces of the store's bookkeeping with times passed in as plain numbers, so no real
 * waiting is involved. The first test feeds one tracker failures and successes from two sources
 * and follows the shared spell from its first failure to its end. The second reports each failure
 * at the moment the previous wait ends, then resets the delay.
 */
#include "engine/store/store_health.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/store/retry_backoff.h"

namespace bt {
namespace {

class Health : public ::testing::Test {
protected:
    void SetUp() override {
        Log::set_echo(false);
        // The capture outlives a single test, so leftover lines would spoil the exact count below.
        Log::clear_capture();
    }
    void TearDown() override { Log::set_echo(true); }

    StoreHealth health;
    using S = StoreHealth::Source;
};

TEST_F(Health, FailingLastsUntilEveryFailedPlaceTakesSavesAgain) {
    EXPECT_FALSE(health.failing());
    health.working(S::file, 1);
    EXPECT_EQ(health.recovered_at(), std::nullopt) << "working without a failure is no recovery";

    health.failed(S::file, "disk full", 5);
    health.failed(S::file, "disk full", 6);
    health.failed(S::browser, "quota", 7);
    EXPECT_TRUE(health.failing());
    EXPECT_EQ(health.failing_since(), 5.0) << "the spell began with its first failure";
    EXPECT_EQ(health.last_error(), "quota");
    EXPECT_EQ(health.spells(), 1u);

    health.working(S::file, 8);
    EXPECT_TRUE(health.failing()) << "the browser still fails";
    EXPECT_EQ(health.recovered_at(), std::nullopt);
    health.working(S::browser, 9);
    EXPECT_FALSE(health.failing());
    EXPECT_EQ(health.failing_since(), std::nullopt);
    EXPECT_EQ(health.recovered_at(), 9.0);

    health.failed(S::browser, "blocked", 12);
    EXPECT_EQ(health.spells(), 2u);
    EXPECT_EQ(health.failing_since(), 12.0);
    // One line per place and spell, however often the retries fail, and one when it is back.
    EXPECT_EQ(Log::captured().size(), 5u);
}

TEST(RetryBackoffTest, WaitsDoubleUpToTheCapAndStartOverAfterASuccess) {
    RetryBackoff backoff;
    EXPECT_TRUE(backoff.due(0));
    double now = 100;
    // Doubling 16 would give 32, so the cap of 30 takes over and holds.
    for (double expected : {1.0, 2.0, 4.0, 8.0, 16.0, 30.0, 30.0}) {
        backoff.failed(now);
        EXPECT_FALSE(backoff.due(now + expected - 0.01)) << "after a wait of " << expected;
        EXPECT_TRUE(backoff.due(now + expected));
        now += expected;
    }
    backoff.succeeded();
    EXPECT_TRUE(backoff.due(now));
    backoff.failed(now);
    EXPECT_TRUE(backoff.due(now + RetryBackoff::kFirstDelay));
    EXPECT_FALSE(backoff.due(now + RetryBackoff::kFirstDelay - 0.01));
}

}  // namespace
}  // namespace bt
