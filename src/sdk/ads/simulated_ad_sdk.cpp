/*
 * Puts the SDK's public calls on top of a shared core and a worker thread. Requests only queue
 * work in the core; advance takes what has come due and runs it on the worker, which is where
 * completions are called.
 */
#include "sdk/ads/simulated_ad_sdk.h"

#include "engine/core/log.h"
#include "sdk/ads/sim_banner_view.h"
#include "sdk/ads/sim_full_screen_ad.h"

namespace bt::ads {

SimulatedAdSdk::SimulatedAdSdk(AdSdkConfig config) : core_(std::make_shared<SimCore>(std::move(config))) {}

SimulatedAdSdk::~SimulatedAdSdk() = default;

void SimulatedAdSdk::initialize(InitCompletion done) { core_->initialize(std::move(done)); }

std::unique_ptr<BannerView> SimulatedAdSdk::create_banner(const std::string& unit, AdSize size, AdPosition position) {
    return std::make_unique<SimBannerView>(core_, core_->make_ad(AdFormat::Banner, unit, size, position));
}

std::unique_ptr<FullScreenAd> SimulatedAdSdk::create_full_screen(AdFormat format, const std::string& unit) {
    return std::make_unique<SimFullScreenAd>(core_, core_->make_ad(format, unit));
}

void SimulatedAdSdk::load_full_screen(AdFormat format, const std::string& unit, const AdRequest& request,
                                      LoadCompletion done, AdOrientation /*orientation: the stand-in fits any*/) {
    auto ad = std::make_unique<SimFullScreenAd>(core_, core_->make_ad(format, unit));
    // Taken before the handle moves into the parcel, because load still needs the state
    // afterwards.
    std::shared_ptr<SimAdState> state = ad->state();
    // The advert travels with its answer; only a filled one is handed over.
    auto parcel = std::make_shared<std::unique_ptr<FullScreenAd>>(std::move(ad));
    // std::function needs a copyable callable and a unique_ptr is not one, so the advert sits
    // behind a shared_ptr that copies of the lambda share.
    SimCore::LoadDone on_answer = [parcel, done = std::move(done)](bool filled, const std::string& message) {
        AdLoadResult result;
        if (filled) result.ad = std::move(*parcel);
        else result.error = AdError{message};
        // After a failed load this destroys the advert before the caller hears of it; after a
        // filled one the parcel is already empty.
        parcel->reset();
        if (done) done(std::move(result));
    };
    if (is_full_screen(format)) core_->load(state, request, std::move(on_answer));
    else core_->load(state, request, std::move(on_answer), std::string(format_name(format)) + " is not a full-screen format.");
}

// Deliveries run after take_due has returned, not inside it.
void SimulatedAdSdk::advance(double now) {
    std::vector<SimCore::Delivery> due = core_->take_due(now);
    for (const std::string& failure : worker_.run(std::move(due)))
        bt::log("Ads SDK: a listener failed: ", failure);
}

// The video must end before the close, since closing an unfinished one pays no reward. When no
// video is playing this returns false and closes nothing.
bool SimulatedAdSdk::finish_shown() {
    if (!core_->end_video()) return false;
    return core_->close_shown();
}

}  // namespace bt::ads
