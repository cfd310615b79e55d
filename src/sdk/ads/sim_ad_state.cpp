#include "sdk/ads/sim_ad_state.h"

namespace bt::ads {

void SimAdState::set_listener(AdListener listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

void SimAdState::emit(const AdEvent& event) const {
    AdListener listener;
    {
        std::lock_guard lock(mutex_);
        listener = listener_;
    }
    // Called outside the lock: a listener may swap the listener.
    if (listener && !destroyed.load()) listener(event);
}

}  // namespace bt::ads
