// SimulatedAdSdk: the advertising SDK's stand-in. It knows the ad units of its AdSdkConfig,
// answers each load after the unit's latency (filled, or "No fill."), keeps what is on screen,
// and delivers every completion and event on its own thread.
//
// Its clock is the engine's (AdsService moves it on at the start of each frame): an answer
// due at engine time T goes out in the first frame that reaches T, while the game's thread
// waits for the delivery to finish. Listeners thus run on the SDK's thread, and a scripted run
// still sees every answer in the same frame each time.
//
// Besides the SDK's calls (AdSdk) it offers what the player or a script does with the advert
// on screen, and switches for how it answers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdk/ads/ad_screen.h"
#include "sdk/ads/ad_sdk.h"
#include "sdk/ads/ad_sdk_config.h"
#include "sdk/ads/ad_worker.h"
#include "sdk/ads/sim_core.h"

namespace bt::ads {

class SimulatedAdSdk final : public AdSdk {
public:
    explicit SimulatedAdSdk(AdSdkConfig config);
    ~SimulatedAdSdk() override;  // answers not yet delivered are dropped

    // --- AdSdk
    void initialize(InitCompletion done) override;
    std::unique_ptr<BannerView> create_banner(const std::string& unit, AdSize size, AdPosition position) override;
    std::unique_ptr<FullScreenAd> create_full_screen(AdFormat format, const std::string& unit) override;
    void load_full_screen(AdFormat format, const std::string& unit, const AdRequest& request, LoadCompletion done,
                          AdOrientation orientation = AdOrientation::LandscapeLeft) override;

    // --- the clock: delivers every answer due by `now` (engine seconds), on the SDK's thread,
    // and returns once they have gone out
    void advance(double now);
    double now() const { return core_->now(); }
    bool started() const { return core_->started(); }

    // --- the screen and the player
    AdScreen screen() const { return core_->screen(); }
    // Whatever shows the adverts calls this each frame: the shown video plays on, and once it
    // has run its length its reward is earned (the advert stays until it is closed).
    bool play_video(double now) { return core_->play_video(now); }
    bool finish_shown();  // plays the shown advert to its end (reward included) and closes it
    bool close_shown() { return core_->close_shown(); }  // closes it; an unfinished video pays nothing
    bool tap_banner(uint64_t id) { return core_->tap_banner(id); }

    // --- how it answers (scripts and tests)
    void set_fill(bool on) { core_->set_fill(on); }
    bool set_unit_fill(const std::string& unit, bool fills) { return core_->set_unit_fill(unit, fills); }
    void set_latency(double seconds) { core_->set_latency(seconds); }
    bool set_unit_latency(const std::string& unit, double seconds) { return core_->set_unit_latency(unit, seconds); }
    bool knows_unit(const std::string& unit) const { return core_->knows_unit(unit); }
    std::vector<AdRequestRecord> requests() const { return core_->requests(); }
    // Every paced format's interval in seconds; 0: no pacing at all.
    void set_pacing(double interval) { core_->set_pacing(interval); }
    double pacing_wait(AdFormat format) const { return core_->pacing_wait(format); }
    int64_t shows(AdFormat format) const { return core_->shows(format); }

    bool on_sdk_thread() const { return worker_.on_worker_thread(); }

private:
    std::shared_ptr<SimCore> core_;
    AdWorker worker_;  // declared last: joined first, before the core goes
};

}  // namespace bt::ads
