/*
 * Keeps the coin balance in the settings store and answers price and reward lookups from two
 * tables. Reads go to the store each time, while setTotalCoins updates both the store and the
 * totalCoins field. A finished reward video comes back through a callback that adds its coins to
 * the registered wallet.
 */
#include "game/menu/MyStoreHandler.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/singleton.h"
#include "engine/store/settings_store.h"
#include "game/ads/KivAdsManager.h"
#include "game/core/clamped_sum.h"

BT_REFLECT(MyStoreHandler) {
    t.field("totalCoins", &MyStoreHandler::totalCoins)
        .field("totalRewardsPerLevel", &MyStoreHandler::totalRewardsPerLevel)
        .field("costOfProduct", &MyStoreHandler::costOfProduct)
        .field("inMyStoreRewardedAds", &MyStoreHandler::inMyStoreRewardedAds)
        .field("videoReward", &MyStoreHandler::videoReward)
        .static_field("myStoreInstance", &MyStoreHandler::myStoreInstance)
        .op("setTotalCoins", &MyStoreHandler::setTotalCoins)
        .op("showRewardedAd", &MyStoreHandler::showRewardedAd)
        .op("RewardedVideoComplete", &MyStoreHandler::RewardedVideoComplete);
}

void MyStoreHandler::awake() { bt::register_persistent(myStoreInstance, *this); }

int32_t MyStoreHandler::getTotalCoins() const { return bt::Engine::get().store().get_int("totalCoins_Earned", 0); }

// Replaces the balance instead of adding to it, so a caller that grants coins must read the
// current balance first.
void MyStoreHandler::setTotalCoins(int32_t temp) {
    totalCoins = temp;
    bt::Engine::get().store().set_int("totalCoins_Earned", temp);
}

namespace {
// The negative test comes first, since a negative index cast to an unsigned size would turn into a
// huge one.
int32_t entry_or_zero(const std::vector<int32_t>& table, int32_t i, const char* what) {
    if (i < 0 || static_cast<std::size_t>(i) >= table.size()) {
        bt::log("MyStoreHandler: no ", what, " ", i, "; the table holds ", table.size());
        return 0;
    }
    return table[static_cast<std::size_t>(i)];
}
}  // namespace

int32_t MyStoreHandler::assignCoinsPerLevel(int32_t levelNumber) const {
    return entry_or_zero(totalRewardsPerLevel, levelNumber, "level");
}

int32_t MyStoreHandler::returnCostOfProduct(int32_t productNumber) const {
    return entry_or_zero(costOfProduct, productNumber, "product");
}

// Only compares balance and price; no coins are taken here. A balance equal to the price is
// enough.
bool MyStoreHandler::buyProduct(int32_t productNumber) const {
    return getTotalCoins() >= returnCostOfProduct(productNumber);
}

void MyStoreHandler::showRewardedAd() {
    // The callback may run after this object is gone, so it holds a reference and tests it before
    // use.
    bt::Ref<MyStoreHandler> self(this);
    KivAdsManager::ShowRewardedAd([self] {
        if (self) self->RewardedVideoComplete();
    }, [] {});
}

void MyStoreHandler::RewardedVideoComplete() {
    if (!inMyStoreRewardedAds || !myStoreInstance) return;
    // The sum is formed in 64 bits: 2147483600 + 500 would overflow a 32-bit integer before
    // clamped_sum could see it.
    myStoreInstance->setTotalCoins(clamped_sum(int64_t{getTotalCoins()} + videoReward));
}
