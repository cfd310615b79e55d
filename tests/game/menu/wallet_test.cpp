/*
 * Checks the coin wallet and the "not enough" notice in a small scene made of those two objects.
 * The wallet is reached through a static pointer and its balance through the engine's store, so
 * both carry over when the scene is loaded again. SetUp therefore clears the pointer before it
 * loads the scene.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "game/menu/MyStoreHandler.h"
#include "game/menu/NotEnough.h"

namespace {

struct WalletTest : ::testing::Test {
    bt::Engine engine;
    void SetUp() override {
        bt::Log::set_echo(false);
        MyStoreHandler::myStoreInstance.reset();
        engine.register_scene(0, "Menu", [](bt::Scene& s) {
            auto& w = s.create_object("Wallet").add_component<MyStoreHandler>();
            // Product 1 costs 1500: a balance of 1400 is refused, and one video reward of 500
            // lifts it to 1900, which is enough.
            w.costOfProduct = {0, 1500};
            w.videoReward = 500;
            s.create_object("NotEnough").add_component<NotEnough>().game_object().set_active(false);
        });
        engine.load_scene_now(0);
    }
    void TearDown() override { bt::Log::set_echo(true); }
    MyStoreHandler& wallet() { return *MyStoreHandler::myStoreInstance; }
};

TEST_F(WalletTest, BalanceIsStoredOneWalletSurvivesMenuVisits) {
    EXPECT_EQ(wallet().getTotalCoins(), 0);
    wallet().setTotalCoins(1400);
    EXPECT_EQ(engine.store().get_int("totalCoins_Earned", -1), 1400);
    EXPECT_FALSE(wallet().buyProduct(1));
    wallet().RewardedVideoComplete();
    EXPECT_EQ(wallet().getTotalCoins(), 1900);
    EXPECT_TRUE(wallet().buyProduct(1));
    EXPECT_EQ(wallet().getTotalCoins(), 1900) << "buyProduct deducts nothing";
    wallet().inMyStoreRewardedAds = false;
    wallet().RewardedVideoComplete();
    EXPECT_EQ(wallet().getTotalCoins(), 1900);
    EXPECT_EQ(wallet().returnCostOfProduct(9), 0) << "out of range: a logged 0";

    MyStoreHandler* first = &wallet();
    engine.load_scene_now(0);
    // Loading the scene again builds a second wallet. The step lets the duplicate go before the
    // count, which includes inactive objects.
    engine.step(0);
    EXPECT_EQ(&wallet(), first);
    EXPECT_EQ(engine.find_components(MyStoreHandler::static_type(), true).size(), 1u);
}

TEST_F(WalletTest, NoticeHidesFourSecondsAfterItWasFirstShown) {
    bt::GameObject* notice = engine.find_path("/NotEnough");
    notice->set_active(true);
    engine.run_frames(120);
    notice->set_active(true);  // shown again while visible: not re-armed
    // 120 + 119 = 239 frames, one short of four seconds at sixty frames a second, and two more
    // pass the mark. A timer restarted by the second set_active would keep the notice up until
    // about frame 360.
    engine.run_frames(119);
    EXPECT_TRUE(notice->active_self());
    engine.run_frames(2);
    EXPECT_FALSE(notice->active_self());
}

}  // namespace
