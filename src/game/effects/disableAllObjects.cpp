#include "game/effects/disableAllObjects.h"

#include "game/quest/GamePlayUIHandler.h"

BT_REFLECT(disableAllObjects) {
    using D = disableAllObjects;
    t.field("disableobject", &D::disableobject)
        .field("isDisable", &D::isDisable)
        .field("isEnableondisable", &D::isEnableondisable)
        .field("cameravalue", &D::cameravalue)
        .field("defaultvalue", &D::defaultvalue)
        .computed<bool>("far_clip_cut", [](const D& d) { return d.far_clip_cut(); })
        .op("disableme", &D::disableme)
        .op("enableme", &D::enableme);
}

disableAllObjects* disableAllObjects::designated() {
    GamePlayUIHandler* hud = GamePlayUIHandler::GPH.get();
    return hud ? hud->disableobect.get() : nullptr;
}

void disableAllObjects::disableme() {
    for (const bt::Ref<bt::GameObject>& o : disableobject)
        if (o) o->set_active(false);
    if (!cameravalue) return;
    // A panel opened over another panel hides the world again; the distance saved by the
    // first hiding is the one to give back, not the cut one.
    if (!far_clip_cut_) defaultvalue = cameravalue->far_clip_plane;
    cameravalue->far_clip_plane = kHiddenFarClip;
    // What the player sees behind the panel is the frame from before the hiding, not the
    // 5 units left of the world.
    cameravalue->hold_last_frame = true;
    far_clip_cut_ = true;
}

void disableAllObjects::enableme() {
    for (const bt::Ref<bt::GameObject>& o : disableobject)
        if (o) o->set_active(true);
    // A panel closed before its hiding ran cut nothing: the camera keeps the distance it has.
    if (!cameravalue || !far_clip_cut_) return;
    cameravalue->far_clip_plane = defaultvalue;
    cameravalue->hold_last_frame = false;
    far_clip_cut_ = false;
}

void disableAllObjects::on_enable() {
    if (isDisable) start_routine(hide_world_later());
}

void disableAllObjects::on_disable() {
    if (!isEnableondisable || !isDisable) return;
    if (disableAllObjects* world = designated()) world->enableme();
}

bt::Routine disableAllObjects::hide_world_later() {
    co_await bt::wait_real_seconds(kHideDelay);
    if (disableAllObjects* world = designated()) world->disableme();
}
