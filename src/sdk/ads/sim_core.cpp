/*
 * Runs the simulated SDK as a queue of timed jobs. Loads, shows, taps and closes change the state
 * under the lock and queue a job with a due time; take_due later moves the clock, picks the jobs
 * that are due and turns each into a closure through deliver. The closures must run after take_due
 * has returned, because they call listeners that may call back in here and the mutex is not
 * recursive. Methods ending in _locked, like queue, queue_event, fill_failure, latency_of and
 * deliver, expect the caller to hold that lock.
 */
#include "sdk/ads/sim_core.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace bt::ads {
namespace {

// What one advert of each format earns when it is seen, in millionths of a dollar.
int64_t value_micros(AdFormat format) {
    // Millionths, so 12000 is 0.012 dollars.
    switch (format) {
        case AdFormat::Banner: return 900;
        case AdFormat::Interstitial: return 12000;
        case AdFormat::Rewarded: return 24000;
        case AdFormat::RewardedInterstitial: return 18000;
        case AdFormat::AppOpen: return 8000;
    }
    return 0;
}

// These two formats report Presented and Dismissed where the others report Opening and Closed;
// show and close_shown both ask here, so the pair always matches.
bool presents(AdFormat format) { return format == AdFormat::RewardedInterstitial || format == AdFormat::AppOpen; }

bool is_app_open(AdFormat format) { return format == AdFormat::AppOpen; }

// "57.2"
std::string tenths(double seconds) {
    // Rounds up, so the log never promises a fill too early: 57.12 gives 571.2, then 572, printed
    // as "57.2".
    const auto t = static_cast<int64_t>(std::ceil(seconds * 10));
    return std::to_string(t / 10) + "." + std::to_string(t % 10);
}

}  // namespace

SimCore::SimCore(AdSdkConfig config) : config_(std::move(config)) {
    // The map is what loads consult and what the setters change. If an id is listed twice, the
    // later entry wins.
    for (const auto& unit : config_.units) units_[unit.id] = unit;
}

std::shared_ptr<SimAdState> SimCore::make_ad(AdFormat format, std::string unit, AdSize size, AdPosition position) {
    std::lock_guard lock(mutex_);
    auto ad = std::make_shared<SimAdState>(next_id_++, format, std::move(unit), size, position);
    if (format == AdFormat::Banner) {
        // Weak pointers let a banner go when its last owner does. Dead and destroyed entries are
        // swept out here, so the list does not grow with every banner ever made.
        std::erase_if(banners_, [](const std::weak_ptr<SimAdState>& b) {
            auto s = b.lock();
            return !s || s->destroyed;
        });
        banners_.push_back(ad);
    }
    return ad;
}

void SimCore::queue(Job job, double delay) {
    // The due time is fixed now, so a later latency change does not move it. Even with no delay
    // the job waits for the next take_due. The sequence number keeps jobs of the same moment in
    // the order they were queued.
    job.due = now_ + delay;
    job.seq = next_seq_++;
    pending_.push_back(std::move(job));
}

void SimCore::queue_event(const std::shared_ptr<SimAdState>& ad, AdEventKind kind, std::string message) {
    Job job;
    job.kind = Job::Kind::Emit;
    job.ad = ad;
    job.event.kind = kind;
    job.event.ad_id = ad->id;
    job.event.format = ad->format;
    job.event.message = std::move(message);
    if (kind == AdEventKind::Paid) job.event.value = AdValue{"USD", value_micros(ad->format)};
    queue(std::move(job), 0);
}

void SimCore::initialize(AdSdk::InitCompletion done) {
    std::lock_guard lock(mutex_);
    Job job;
    job.kind = Job::Kind::Init;
    job.init = std::move(done);
    queue(std::move(job), config_.start_seconds);
}

double SimCore::latency_of(const std::string& unit) const {
    // Runs under the lock when a load is queued, so each load keeps the latency its unit had at
    // that moment.
    auto it = units_.find(unit);
    // A unit the SDK does not know is refused about as fast as the SDK starts.
    return it == units_.end() ? config_.start_seconds : it->second.latency;
}

void SimCore::load(const std::shared_ptr<SimAdState>& ad, const AdRequest& request, LoadDone done,
                   std::string refusal) {
    std::lock_guard lock(mutex_);
    // A destroyed advert's load is neither recorded nor queued, so `done` is not called for it.
    if (ad->destroyed) return;
    ad->loaded = false;
    ad->shown = false;
    requests_.push_back({ad->format, ad->unit, request, ad->size, ad->position, now_});
    // From here on the app-open advert counts as coming, which holds back formats with an
    // after_app_open rule until it fails, is destroyed or is closed.
    if (ad->format == AdFormat::AppOpen) app_opens_coming_.insert(ad->id);
    if (ad->format == AdFormat::Banner)
        bt::log("Ads SDK: banner request for ", ad->unit, " (", to_string(ad->size), ", ", position_name(ad->position),
                "; ", request.describe(), ")");
    else
        bt::log("Ads SDK: ", format_name(ad->format), " request for ", ad->unit, " (", request.describe(), ")");
    Job job;
    job.kind = Job::Kind::Load;
    job.ad = ad;
    // The job remembers which load it answers. If load 1 is still waiting when load 2 starts, the
    // advert's serial is 2 and deliver drops the answer carrying 1.
    job.serial = ++ad->load_serial;
    job.done = std::move(done);
    job.refusal = std::move(refusal);
    queue(std::move(job), latency_of(ad->unit));
}

// The checks run from the most specific reason to the most general, and pacing comes last, so the
// "paced" log line appears only for a load that would otherwise have filled.
std::string SimCore::fill_failure(const SimAdState& ad) const {
    auto it = units_.find(ad.unit);
    if (it == units_.end()) return "Ad unit \"" + ad.unit + "\" is not known.";
    const AdUnitConfig& unit = it->second;
    if (unit.format != ad.format)
        return "Ad unit \"" + ad.unit + "\" serves " + std::string(format_name(unit.format)) + " adverts, not " +
               std::string(format_name(ad.format)) + ".";
    if (!fill_ || !unit.fills) return "No fill.";
    if (const double wait = pacing_wait_locked(ad.format); wait > 0) {
        bt::log("Ads SDK: ", format_name(ad.format), " ", ad.unit, " not filled: paced, the next fill in ",
                std::isinf(wait) ? std::string("a while") : tenths(wait) + " s");
        return "No fill.";
    }
    return {};
}

bool SimCore::on_screen_locked(bool (*which)(AdFormat)) const { return shown_ && which(shown_->ad->format); }

double SimCore::pacing_wait_locked(AdFormat format) const {
    // A format without an entry is never paced. With both rules active the longer wait counts:
    // interval 60 with a paced advert closed at 100, and after_app_open 45 with an app-open closed
    // at 120, give 30 and 35 at time 130, so the answer is 35.
    auto it = config_.pacing.find(format);
    if (it == config_.pacing.end()) return 0;
    const AdPacing& pacing = it->second;
    double wait = 0;
    // While the advert that starts a wait is on screen (or, for the app-open, still coming), the
    // wait has not begun: it runs from the moment that advert leaves.
    if (pacing.interval > 0) {
        // HUGE_VAL stands for a wait whose end is not known yet; it is infinite, so the max below
        // cannot shorten it.
        if (on_screen_locked(is_paced_format)) wait = HUGE_VAL;
        else if (paced_closed_at_) wait = std::max(wait, *paced_closed_at_ + pacing.interval - now_);
    }
    if (pacing.after_app_open > 0) {
        if (on_screen_locked(is_app_open) || !app_opens_coming_.empty()) wait = HUGE_VAL;
        else if (app_open_closed_at_) wait = std::max(wait, *app_open_closed_at_ + pacing.after_app_open - now_);
    }
    // Drops negative waits and rounding leftovers, so a load answering just as the wait ends can
    // fill.
    return wait > kDueSlack ? wait : 0;
}

void SimCore::show(const std::shared_ptr<SimAdState>& ad, FullScreenAd::RewardCallback on_reward) {
    std::lock_guard lock(mutex_);
    if (ad->destroyed) return;
    // A shown advert has `loaded` cleared too, so the message looks at `shown` to tell the two
    // cases apart.
    if (!ad->loaded || ad->shown) {
        queue_event(ad, AdEventKind::FailedToShow, ad->shown ? "The advert was shown already." : "The advert has not loaded.");
        return;
    }
    if (shown_) {
        queue_event(ad, AdEventKind::FailedToShow, "Another advert is on screen.");
        return;
    }
    ad->shown = true;
    ad->loaded = false;
    // Holds a shared pointer, so the advert stays on screen even if the game lets go of its
    // handle. The start time is the SDK's clock, which play_video measures against.
    shown_ = Shown{ad, now_, false, std::move(on_reward)};
    ++shows_[static_cast<std::size_t>(ad->format)];
    bt::log("Ads SDK: ", format_name(ad->format), " ", ad->unit, " on screen");
    // All three get the same due time and go out in this order by sequence number.
    queue_event(ad, presents(ad->format) ? AdEventKind::Presented : AdEventKind::Opening);
    queue_event(ad, AdEventKind::Impression);
    queue_event(ad, AdEventKind::Paid);
}

void SimCore::destroy(SimAdState& ad) {
    std::lock_guard lock(mutex_);
    // Jobs already queued for the advert stay in the list; this flag is what makes deliver and
    // emit ignore them.
    ad.destroyed = true;
    ad.loaded = false;
    app_opens_coming_.erase(ad.id);
    // A destroyed advert that is on screen stays there until it is closed, but says nothing.
}

// Decides the outcome under the lock and returns a closure that reports it. Callbacks are moved
// out of the job, so a job can be delivered only once. An empty result means there is nobody to
// tell.
SimCore::Delivery SimCore::deliver(Job& job) {
    switch (job.kind) {
        case Job::Kind::Init:
            // Set when the job is taken, so started() is already true when the completion runs.
            started_ = true;
            return [done = std::move(job.init)] {
                if (done) done(AdInitStatus{true, "the advertising SDK stand-in is ready"});
            };
        case Job::Kind::Load: {
            std::shared_ptr<SimAdState> ad = job.ad;
            // An advert destroyed or loaded again since answers nothing.
            if (ad->destroyed || ad->load_serial != job.serial) {
                if (ad->destroyed) app_opens_coming_.erase(ad->id);
                // No event goes out for a dropped load, but a completion still hears a failure.
                if (!job.done) return {};
                return [done = std::move(job.done)] { done(false, "The advert was destroyed before it loaded."); };
            }
            // Fill switches and pacing are judged now, not when the load was asked for, so a
            // change made during the wait counts.
            std::string why = job.refusal.empty() ? fill_failure(*ad) : job.refusal;
            const bool filled = why.empty();
            // A failed app-open is no longer coming. Without this, formats that wait for it would
            // stay blocked.
            if (!filled) app_opens_coming_.erase(ad->id);
            const AdValue value{"USD", value_micros(ad->format)};
            return [ad, filled, why = std::move(why), value, done = std::move(job.done)] {
                AdEvent e;
                e.ad_id = ad->id;
                e.format = ad->format;
                if (filled) {
                    ad->loaded = true;
                    e.kind = AdEventKind::Loaded;
                    ad->emit(e);
                    if (ad->format == AdFormat::Banner) {  // a filled banner is on screen at once
                        e.kind = AdEventKind::Impression;
                        ad->emit(e);
                        e.kind = AdEventKind::Paid;
                        e.value = value;
                        ad->emit(e);
                    }
                } else {
                    e.kind = AdEventKind::FailedToLoad;
                    e.message = why;
                    ad->emit(e);
                }
                // Comes after the events, so the listener has heard the result and `loaded` is set
                // by the time the completion runs.
                if (done) done(filled, why);
            };
        }
        case Job::Kind::Emit:
            return [ad = job.ad, event = job.event] { ad->emit(event); };
        case Job::Kind::Reward:
            return [ad = job.ad, cb = std::move(job.on_reward)] {
                const AdReward reward;
                // The callback runs before the EarnedReward event, and neither is heard once the
                // advert is destroyed. The reward is AdReward's default.
                if (cb && !ad->destroyed) cb(reward);
                AdEvent e;
                e.kind = AdEventKind::EarnedReward;
                e.ad_id = ad->id;
                e.format = ad->format;
                e.reward = reward;
                ad->emit(e);
            };
    }
    return {};
}

std::vector<SimCore::Delivery> SimCore::take_due(double now) {
    std::lock_guard lock(mutex_);
    // The clock never runs backwards; an earlier `now` leaves it where it was.
    now_ = std::max(now_, now);
    std::vector<Job> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= now_ + kDueSlack) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // The list is in queue order, which is not due order: a load at 10 with latency 2 is due at
    // 12, after one made at 11 with latency 0.5, due at 11.5.
    std::sort(due.begin(), due.end(), [](const Job& a, const Job& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    std::vector<Delivery> out;
    for (Job& job : due)
        if (Delivery d = deliver(job)) out.push_back(std::move(d));
    return out;
}

double SimCore::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

bool SimCore::started() const {
    std::lock_guard lock(mutex_);
    return started_;
}

// Copies everything out, so the caller can draw from it without holding the lock.
AdScreen SimCore::screen() const {
    std::lock_guard lock(mutex_);
    AdScreen s;
    s.now = now_;
    for (const auto& weak : banners_) {
        auto b = weak.lock();
        if (b && b->loaded && !b->destroyed) s.banners.push_back({b->id, b->unit, b->size, b->position});
    }
    if (shown_) {
        ShownFullScreen f;
        f.id = shown_->ad->id;
        f.format = shown_->ad->format;
        f.unit = shown_->ad->unit;
        f.shown_at = shown_->shown_at;
        f.video_seconds = earns_reward(f.format) ? config_.video_seconds : 0;
        f.video_ended = shown_->video_ended;
        s.full_screen = f;
    }
    return s;
}

// Queues the reward once per show: video_ended blocks a second one.
bool SimCore::end_video_locked() {
    if (!shown_ || shown_->video_ended || !earns_reward(shown_->ad->format)) return false;
    shown_->video_ended = true;
    Job job;
    job.kind = Job::Kind::Reward;
    job.ad = shown_->ad;
    job.on_reward = shown_->on_reward;
    queue(std::move(job), 0);
    return true;
}

bool SimCore::play_video(double now) {
    std::lock_guard lock(mutex_);
    if (!shown_ || shown_->video_ended || !earns_reward(shown_->ad->format)) return false;
    // Uses the caller's time, not now_. A 5-second video shown at 10 ends at the first call with
    // `now` at 15 or later.
    if (now - shown_->shown_at + kDueSlack < config_.video_seconds) return false;
    return end_video_locked();
}

bool SimCore::end_video() {
    std::lock_guard lock(mutex_);
    if (!shown_) return false;
    end_video_locked();
    return true;
}

bool SimCore::close_shown() {
    std::lock_guard lock(mutex_);
    if (!shown_) return false;
    // Keeps the advert alive past the reset, which drops the screen's own reference. Closing a
    // rewarded video before its end queues no reward, since that needs shown_.
    std::shared_ptr<SimAdState> ad = shown_->ad;
    shown_.reset();
    // The pacing waits count from these moments, not from when the advert was shown.
    if (is_paced_format(ad->format)) paced_closed_at_ = now_;
    if (ad->format == AdFormat::AppOpen) {
        app_open_closed_at_ = now_;
        app_opens_coming_.erase(ad->id);
    }
    bt::log("Ads SDK: ", format_name(ad->format), " ", ad->unit, " closed");
    queue_event(ad, presents(ad->format) ? AdEventKind::Dismissed : AdEventKind::Closed);
    return true;
}

bool SimCore::tap_banner(uint64_t id) {
    std::lock_guard lock(mutex_);
    for (const auto& weak : banners_) {
        auto b = weak.lock();
        // Only a filled banner that is still alive can be tapped; otherwise the search ends in
        // false and no event is queued.
        if (!b || b->id != id || !b->loaded || b->destroyed) continue;
        bt::log("Ads SDK: banner ", b->unit, " tapped");
        // The advertiser's page opens over the game and closes again.
        queue_event(b, AdEventKind::Opening);
        queue_event(b, AdEventKind::Closed);
        return true;
    }
    return false;
}

void SimCore::set_fill(bool on) {
    std::lock_guard lock(mutex_);
    fill_ = on;
}

bool SimCore::set_unit_fill(const std::string& unit, bool fills) {
    std::lock_guard lock(mutex_);
    auto it = units_.find(unit);
    if (it == units_.end()) return false;
    it->second.fills = fills;
    return true;
}

void SimCore::set_latency(double seconds) {
    std::lock_guard lock(mutex_);
    // Also changes how fast unknown units are refused, as latency_of uses the start time for them.
    // Answers already queued keep their due time.
    config_.start_seconds = seconds;
    for (auto& [id, unit] : units_) unit.latency = seconds;
}

bool SimCore::set_unit_latency(const std::string& unit, double seconds) {
    std::lock_guard lock(mutex_);
    auto it = units_.find(unit);
    if (it == units_.end()) return false;
    it->second.latency = seconds;
    return true;
}

bool SimCore::knows_unit(const std::string& unit) const {
    std::lock_guard lock(mutex_);
    return units_.count(unit) > 0;
}

void SimCore::set_pacing(double interval) {
    std::lock_guard lock(mutex_);
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::RewardedInterstitial}) {
        // Creates the entry if the config had none. Switching off also clears after_app_open, and
        // a later positive interval does not bring that value back.
        AdPacing& pacing = config_.pacing[format];
        pacing.interval = interval;
        if (interval <= 0) pacing.after_app_open = 0;
    }
}

double SimCore::pacing_wait(AdFormat format) const {
    std::lock_guard lock(mutex_);
    return pacing_wait_locked(format);
}

int64_t SimCore::shows(AdFormat format) const {
    std::lock_guard lock(mutex_);
    const auto i = static_cast<std::size_t>(format);
    // The counts are indexed by the format's value; one outside the array reads as 0.
    return i < shows_.size() ? shows_[i] : 0;
}

std::vector<AdRequestRecord> SimCore::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

}  // namespace bt::ads
