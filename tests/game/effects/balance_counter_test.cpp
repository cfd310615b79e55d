// The balance counter: a balance that grows counts up over real seconds, also with the game
// stopped behind a panel; one that falls shows at once; a counter settled before its panel
// opens still counts up a reward paid meanwhile.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/store/settings_store.h"
#include "engine/ui/text.h"
#include "game/effects/BalanceCounter.h"

namespace {

constexpr double kFrame = 1.0 / 60;

struct BalanceCounterTest : ::testing::Test {
    bt::Engine engine;
    bt::GameObject& panel = engine.create_object("Panel");
    bt::Text& text = panel.add_component<bt::Text>();
    BalanceCounter* counter = nullptr;

    BalanceCounterTest() {
        engine.store().set_int("totalCoins_Earned", 1000);
        panel.set_active(false);
        counter = &panel.add_component<BalanceCounter>();
        counter->key = "totalCoins_Earned";
        counter->text = bt::Ref<bt::Text>(&text);
        counter->seconds = 1.0f;
    }
    void run_seconds(double seconds) { engine.run_frames(static_cast<int>(std::lround(seconds / kFrame)), kFrame); }
    int shown() const { return std::stoi(text.text); }
};

TEST_F(BalanceCounterTest, ARewardPaidBeforeThePanelOpensCountsUpOnceItDoes) {
    counter->settle();
    engine.store().set_int("totalCoins_Earned", 1500);  // paid while the panel is hidden
    engine.time().set_time_scale(0.001f);               // and the game stopped behind it
    panel.set_active(true);
    run_seconds(0.5);
    EXPECT_GT(shown(), 1000);
    EXPECT_LT(shown(), 1500);
    EXPECT_TRUE(counter->counting);
    run_seconds(0.6);
    EXPECT_EQ(text.text, "1500");
    EXPECT_FALSE(counter->counting);
}

TEST_F(BalanceCounterTest, OpenedUnsettledItShowsTheBalanceAtOnce) {
    panel.set_active(true);
    EXPECT_EQ(text.text, "1000");
    EXPECT_FALSE(counter->counting);
}

TEST_F(BalanceCounterTest, ASpendShowsAtOnceAndALaterRewardCountsFromThere) {
    panel.set_active(true);
    engine.store().set_int("totalCoins_Earned", 200);
    run_seconds(kFrame);
    EXPECT_EQ(text.text, "200");
    engine.store().set_int("totalCoins_Earned", 700);
    run_seconds(0.5);
    EXPECT_GT(shown(), 200);
    EXPECT_LT(shown(), 700);
    run_seconds(0.6);
    EXPECT_EQ(text.text, "700");
}

}  // namespace
