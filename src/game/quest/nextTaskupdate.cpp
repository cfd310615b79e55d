/*
 * Shows a hint and replays its animation; either reference may be empty, and an animator without a
 * default state is not played.
 */
#include "game/quest/nextTaskupdate.h"

BT_REFLECT(nextTaskupdate) {
    t.field("msg", &nextTaskupdate::msg)
        .field("animator", &nextTaskupdate::animator)
        .op("setText", &nextTaskupdate::setText);
}

void nextTaskupdate::setText(const std::string& txt) {
    if (msg) msg->text = txt;
    if (animator && !animator->default_state().empty()) animator->play(animator->default_state());
}
