// AdsService: the advertising SDK's stand-in as an engine service. At the start of each frame
// it moves the SDK's clock to the engine's real time (adverts answer on their own time, not
// the game's scaled time), which delivers what is due. The game's ad code reaches the SDK
// through sdk(); the window and scripts reach the stand-in itself.
//
//   engine.add_service<bt::ads::AdsService>(config);
#pragma once

#include <memory>

#include "engine/core/service.h"
#include "sdk/ads/ad_sdk_config.h"
#include "sdk/ads/simulated_ad_sdk.h"

namespace bt::ads {

class AdsService : public Service {
public:
    explicit AdsService(AdSdkConfig config);
    ~AdsService() override;

    AdSdk& sdk() { return *sdk_; }
    SimulatedAdSdk& simulator() { return *sdk_; }

    void begin_frame() override;

private:
    std::unique_ptr<SimulatedAdSdk> sdk_;
};

}  // namespace bt::ads
