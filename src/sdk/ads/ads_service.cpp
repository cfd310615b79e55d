#include "sdk/ads/ads_service.h"

#include "engine/core/engine.h"

namespace bt::ads {

AdsService::AdsService(AdSdkConfig config) : sdk_(std::make_unique<SimulatedAdSdk>(std::move(config))) {}

AdsService::~AdsService() = default;

void AdsService::begin_frame() {
    // Without a current engine the clock stays where it is for this frame.
    if (Engine* engine = Engine::current()) sdk_->advance(engine->time().real_time());
}

}  // namespace bt::ads
