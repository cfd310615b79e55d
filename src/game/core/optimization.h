// optimization: each time it is enabled, fixes the frame rate at 60 a second and adds one
// handler for the platform's low-memory warning, which asks the engine to unload every asset
// that nothing references. The handler uses nothing of the component, so it outlives it;
// every enabling adds one more and none is removed, so a warning unloads once per enabling
// so far. No fields.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"

class optimization : public bt::Component {
    BT_COMPONENT(optimization, bt::Component)
public:
    static constexpr int kTargetFrameRate = 60;

    // What the platform's low-memory warning runs (a static: it needs no component).
    static void onLowMemory();

protected:
    void on_enable() override;
};
