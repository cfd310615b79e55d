// The coin wallet: owns the stored balance "totalCoins_Earned". One wallet lives for the whole
// process; a later copy of the menu scene finds it registered and removes its own object.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

class MyStoreHandler : public bt::Component {
    BT_COMPONENT(MyStoreHandler, bt::Component)
public:
    static inline bt::Ref<MyStoreHandler> myStoreInstance;

    int32_t totalCoins = 0;                      // the value last written by setTotalCoins
    std::vector<int32_t> totalRewardsPerLevel;   // coins per level, indexed by level number
    std::vector<int32_t> costOfProduct;          // cost per product number
    bool inMyStoreRewardedAds = true;
    int32_t videoReward = 500;

    int32_t getTotalCoins() const;
    void setTotalCoins(int32_t temp);
    int32_t assignCoinsPerLevel(int32_t levelNumber) const;   // 0 with a log line when out of range
    int32_t returnCostOfProduct(int32_t productNumber) const; // 0 with a log line when out of range
    bool buyProduct(int32_t productNumber) const;
    void showRewardedAd();
    void RewardedVideoComplete();

protected:
    void awake() override;
};
