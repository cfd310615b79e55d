// SimBannerView: the stand-in's banner. A thin handle over its SimAdState; destroying the
// handle destroys the banner.
#pragma once

#include <memory>

#include "sdk/ads/banner_view.h"

namespace bt::ads {

class SimAdState;
class SimCore;

class SimBannerView final : public BannerView {
public:
    SimBannerView(std::weak_ptr<SimCore> core, std::shared_ptr<SimAdState> state);
    ~SimBannerView() override;

    uint64_t id() const override;
    const std::string& unit() const override;
    AdSize size() const override;
    AdPosition position() const override;
    void set_listener(AdListener listener) override;
    void clear_listener() override;
    void load(const AdRequest& request) override;
    bool is_loaded() const override;
    void destroy() override;

private:
    std::weak_ptr<SimCore> core_;
    std::shared_ptr<SimAdState> state_;
};

}  // namespace bt::ads
