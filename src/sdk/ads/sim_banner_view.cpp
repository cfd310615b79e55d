/*
 * Forwards banner calls to the shared advert state and to the core, which is held weakly so that a
 * handle can outlive it. Identity and listener calls need the state alone.
 */
#include "sdk/ads/sim_banner_view.h"

#include "sdk/ads/sim_ad_state.h"
#include "sdk/ads/sim_core.h"

namespace bt::ads {

SimBannerView::SimBannerView(std::weak_ptr<SimCore> core, std::shared_ptr<SimAdState> state)
    : core_(std::move(core)), state_(std::move(state)) {}

SimBannerView::~SimBannerView() { destroy(); }

uint64_t SimBannerView::id() const { return state_->id; }
const std::string& SimBannerView::unit() const { return state_->unit; }
AdSize SimBannerView::size() const { return state_->size; }
AdPosition SimBannerView::position() const { return state_->position; }
void SimBannerView::set_listener(AdListener listener) { state_->set_listener(std::move(listener)); }
void SimBannerView::clear_listener() { state_->set_listener(nullptr); }

void SimBannerView::load(const AdRequest& request) {
    // With the core gone the load is dropped and no event follows.
    if (auto core = core_.lock()) core->load(state_, request);
}

bool SimBannerView::is_loaded() const { return state_->loaded && !state_->destroyed; }

void SimBannerView::destroy() {
    // The destructor comes here too, so a repeated call must do nothing.
    if (state_->destroyed) return;
    // Cleared first, so an emit() that starts after this finds no listener.
    state_->set_listener(nullptr);
    if (auto core = core_.lock()) core->destroy(*state_);
    else state_->destroyed = true;
}

}  // namespace bt::ads
