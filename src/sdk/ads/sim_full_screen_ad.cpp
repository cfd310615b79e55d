/*
 * Forwards each call on an advert handle to the SDK core, or reads the SimAdState both share. The
 * core is reached by locking a weak pointer per call, so load and show turn into no-ops once it is
 * gone.
 */
#include "sdk/ads/sim_full_screen_ad.h"

#include "sdk/ads/sim_ad_state.h"
#include "sdk/ads/sim_core.h"

namespace bt::ads {

SimFullScreenAd::SimFullScreenAd(std::weak_ptr<SimCore> core, std::shared_ptr<SimAdState> state)
    : core_(std::move(core)), state_(std::move(state)) {}

SimFullScreenAd::~SimFullScreenAd() { destroy(); }

uint64_t SimFullScreenAd::id() const { return state_->id; }
AdFormat SimFullScreenAd::format() const { return state_->format; }
const std::string& SimFullScreenAd::unit() const { return state_->unit; }
void SimFullScreenAd::set_listener(AdListener listener) { state_->set_listener(std::move(listener)); }
void SimFullScreenAd::clear_listener() { state_->set_listener(nullptr); }

// A format that is not full-screen is still sent to the core, with a refusal text, so the failure
// comes back as a load's answer.
void SimFullScreenAd::load(const AdRequest& request) {
    auto core = core_.lock();
    if (!core) return;
    if (is_full_screen(state_->format)) core->load(state_, request);
    else core->load(state_, request, {}, std::string(format_name(state_->format)) + " is not a full-screen format.");
}

bool SimFullScreenAd::is_loaded() const { return state_->loaded && !state_->destroyed; }

void SimFullScreenAd::show(RewardCallback on_reward) {
    if (auto core = core_.lock()) core->show(state_, std::move(on_reward));
}

// The destructor calls this too, so a second call returns at once. The listener goes first, before
// the core handles the destruction; with no core left, the state is marked here.
void SimFullScreenAd::destroy() {
    if (state_->destroyed) return;
    state_->set_listener(nullptr);
    if (auto core = core_.lock()) core->destroy(*state_);
    else state_->destroyed = true;
}

}  // namespace bt::ads
