/*
 * Remembers the camera it found on enable, so that disable releases that same one even if the main
 * camera has changed since.
 */
#include "game/effects/HoldWorldBehindPanel.h"

BT_REFLECT(HoldWorldBehindPanel) {
    t.computed<bool>("holding", [](const HoldWorldBehindPanel& h) { return static_cast<bool>(h.held()); });
}

void HoldWorldBehindPanel::on_enable() {
    held_ = bt::Ref<bt::Camera>(bt::Camera::main());
    if (held_) held_->hold_last_frame = true;
}

void HoldWorldBehindPanel::on_disable() {
    if (held_) held_->hold_last_frame = false;
    held_ = {};
}
