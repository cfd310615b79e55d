// SimFullScreenAd: the stand-in's interstitial, rewarded video, rewarded interstitial and
// app-open advert. A thin handle over its SimAdState; destroying the handle destroys the
// advert.
#pragma once

#include <memory>

#include "sdk/ads/full_screen_ad.h"

namespace bt::ads {

class SimAdState;
class SimCore;

class SimFullScreenAd final : public FullScreenAd {
public:
    SimFullScreenAd(std::weak_ptr<SimCore> core, std::shared_ptr<SimAdState> state);
    ~SimFullScreenAd() override;

    uint64_t id() const override;
    AdFormat format() const override;
    const std::string& unit() const override;
    void set_listener(AdListener listener) override;
    void clear_listener() override;
    void load(const AdRequest& request) override;
    bool is_loaded() const override;
    void show(RewardCallback on_reward = {}) override;
    void destroy() override;

    const std::shared_ptr<SimAdState>& state() const { return state_; }

private:
    std::weak_ptr<SimCore> core_;
    std::shared_ptr<SimAdState> state_;
};

}  // namespace bt::ads
