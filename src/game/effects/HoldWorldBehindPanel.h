// HoldWorldBehindPanel: on a full-screen panel of a scene that keeps its world, the world
// behind the panel shows as it was when the panel opened, dimmed, as the farm's does behind
// its panels: opening raises the main camera's hold_last_frame, closing lowers it again.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/render/camera.h"

class HoldWorldBehindPanel : public bt::Component {
    BT_COMPONENT(HoldWorldBehindPanel, bt::Component)
public:
    // The camera held while the panel is open; none while it is closed.
    const bt::Ref<bt::Camera>& held() const { return held_; }

protected:
    void on_enable() override;
    void on_disable() override;

private:
    bt::Ref<bt::Camera> held_;
};
