// SimCore: the state of the advertising SDK stand-in behind its one lock: the ad units and how
// they answer, the adverts made so far, the answers waiting for their time, and what is on
// screen. Answers wait on the SDK's clock (engine seconds, moved on by take_due); take_due
// hands back what is due as deliveries for the SDK's thread to run.
//
// Paced formats (AdSdkConfig::pacing) are judged when a load answers: inside the cap the
// answer is "No fill." after the unit's usual latency.
//
// The handles (SimBannerView, SimFullScreenAd) reach it through a weak pointer, so a handle
// that outlives the SDK does nothing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sdk/ads/ad_request.h"
#include "sdk/ads/ad_screen.h"
#include "sdk/ads/ad_sdk.h"
#include "sdk/ads/ad_sdk_config.h"
#include "sdk/ads/sim_ad_state.h"

namespace bt::ads {

// One load as the SDK received it (tests and scripts read these).
struct AdRequestRecord {
    AdFormat format = AdFormat::Banner;
    std::string unit;
    AdRequest request;
    AdSize size;                            // banners
    AdPosition position = AdPosition::Top;  // banners
    double at = 0;                          // the SDK's clock
};

class SimCore {
public:
    using Delivery = std::function<void()>;
    // Run on the SDK's thread once a load has answered and its events have gone out.
    using LoadDone = std::function<void(bool filled, const std::string& message)>;

    static constexpr double kDueSlack = 1e-6;  // an answer due within this is due

    explicit SimCore(AdSdkConfig config);

    std::shared_ptr<SimAdState> make_ad(AdFormat format, std::string unit, AdSize size = {},
                                        AdPosition position = AdPosition::Top);
    void initialize(AdSdk::InitCompletion done);
    // A non-empty `refusal` makes the load fail with that message whatever the unit.
    void load(const std::shared_ptr<SimAdState>& ad, const AdRequest& request, LoadDone done = {},
              std::string refusal = {});
    void show(const std::shared_ptr<SimAdState>& ad, FullScreenAd::RewardCallback on_reward);
    void destroy(SimAdState& ad);

    // Moves the clock to `now` and takes every answer due by then, earliest first.
    std::vector<Delivery> take_due(double now);
    double now() const;
    bool started() const;

    // --- the screen
    AdScreen screen() const;
    bool play_video(double now);  // the shown video plays on to `now`; true when it just ended
    bool end_video();             // the shown video jumps to its end; false when none plays
    bool close_shown();           // false when nothing is shown
    bool tap_banner(uint64_t id);

    // --- how it answers
    void set_fill(bool on);
    bool set_unit_fill(const std::string& unit, bool fills);         // false: unknown unit
    void set_latency(double seconds);                                // every unit and the start
    bool set_unit_latency(const std::string& unit, double seconds);  // false: unknown unit
    bool knows_unit(const std::string& unit) const;
    std::vector<AdRequestRecord> requests() const;

    // --- pacing
    // Every paced format's interval; 0 switches pacing off, the hold after the app-open too.
    void set_pacing(double interval);
    // Seconds until a load of `format` answering now could fill again (0: it may fill now).
    double pacing_wait(AdFormat format) const;
    int64_t shows(AdFormat format) const;  // full-screen adverts of the format put on screen

private:
    struct Job {
        enum class Kind { Init, Load, Emit, Reward } kind = Kind::Emit;
        double due = 0;
        uint64_t seq = 0;
        std::shared_ptr<SimAdState> ad;
        uint64_t serial = 0;  // Load: the load it answers
        AdEvent event;        // Emit
        LoadDone done;        // Load
        std::string refusal;  // Load: fails with this
        AdSdk::InitCompletion init;
        FullScreenAd::RewardCallback on_reward;
    };
    struct Shown {
        std::shared_ptr<SimAdState> ad;
        double shown_at = 0;
        bool video_ended = false;
        FullScreenAd::RewardCallback on_reward;
    };

    void queue(Job job, double delay);                        // under the lock
    void queue_event(const std::shared_ptr<SimAdState>& ad, AdEventKind kind, std::string message = {});
    std::string fill_failure(const SimAdState& ad) const;     // empty when the load fills
    double latency_of(const std::string& unit) const;
    Delivery deliver(Job& job);                               // under the lock
    bool end_video_locked();
    double pacing_wait_locked(AdFormat format) const;
    bool on_screen_locked(bool (*which)(AdFormat)) const;

    mutable std::mutex mutex_;
    AdSdkConfig config_;
    std::map<std::string, AdUnitConfig> units_;
    bool fill_ = true;
    double now_ = 0;
    bool started_ = false;
    uint64_t next_id_ = 1;
    uint64_t next_seq_ = 0;
    std::vector<Job> pending_;
    std::vector<std::weak_ptr<SimAdState>> banners_;  // every banner made, for the screen
    std::optional<Shown> shown_;
    std::vector<AdRequestRecord> requests_;
    std::array<int64_t, 5> shows_{};
    // Pacing: when the last paced advert and the app-open advert left the screen, and the
    // app-open adverts loading or loaded but not shown yet (their ids).
    std::optional<double> paced_closed_at_, app_open_closed_at_;
    std::set<uint64_t> app_opens_coming_;
};

}  // namespace bt::ads
