// disableAllObjects: hides the world behind a full-screen panel. One instance, the one the
// quest HUD keeps as GamePlayUIHandler::GPH->disableobect, holds the world objects and the
// camera; the panels carry instances of their own that, 0.2 seconds of real time after they
// open, ask that one to hide the world and to cut the camera to 5 units, and when they close
// ask it to bring both back. Without the quest HUD nothing happens.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/render/camera.h"

class disableAllObjects : public bt::Component {
    BT_COMPONENT(disableAllObjects, bt::Component)
public:
    static constexpr float kHideDelay = 0.2f;       // real seconds after the panel opens
    static constexpr float kHiddenFarClip = 5.0f;   // world units

    std::vector<bt::Ref<bt::GameObject>> disableobject;  // the world (read on the designated instance)
    bool isDisable = false;           // enabling this component hides the world
    bool isEnableondisable = false;   // disabling it shows the world again (with isDisable only)
    bt::Ref<bt::Camera> cameravalue;  // optional: its far clip is cut while the world is hidden
    float defaultvalue = 0;           // the far clip saved when the world was hidden

    void disableme();
    void enableme();

    // The far clip is cut and defaultvalue holds the distance to give back.
    bool far_clip_cut() const { return far_clip_cut_; }

    // The instance the quest HUD designates; null without the HUD.
    static disableAllObjects* designated();

protected:
    void on_enable() override;
    void on_disable() override;

private:
    bt::Routine hide_world_later();

    bool far_clip_cut_ = false;
};
