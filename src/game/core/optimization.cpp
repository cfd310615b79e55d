/*
 * Applies the frame rate and the low-memory handler when enabled, provided there is a device
 * service.
 */
#include "game/core/optimization.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"

BT_REFLECT(optimization) {}

void optimization::on_enable() {
    bt::Device* device = bt::Engine::get().service<bt::Device>();
    if (!device) {
        bt::log("optimization: no device service; the frame rate and low-memory handling stay as they are");
        return;
    }
    device->set_target_frame_rate(kTargetFrameRate);
    device->on_low_memory(&optimization::onLowMemory);
}

void optimization::onLowMemory() {
    // The engine and device are looked up anew at each warning, and without either one the warning
    // is ignored.
    if (bt::Engine* engine = bt::Engine::current())
        if (bt::Device* device = engine->service<bt::Device>()) device->unload_unused_assets();
}
