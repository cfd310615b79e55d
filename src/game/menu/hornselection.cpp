/*
 * Turns a press on a horn button into a change on the dog, reaching the pickup and the hint
 * through the HUD's shared GPH reference, then hides its own panel.
 */
#include "game/menu/hornselection.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/actors/CharacterPickup.h"
#include "game/core/SoundManager_Script.h"
#include "game/quest/GamePlayUIHandler.h"
#include "game/quest/nextTaskupdate.h"

BT_REFLECT(hornselection) { t.op("hornButtonPressed", &hornselection::hornButtonPressed); }

void hornselection::hornButtonPressed(int32_t index) {
    // Without a HUD the clock still resumes and the panel still closes.
    GamePlayUIHandler* hud = GamePlayUIHandler::GPH.get();
    if (hud && hud->charpickup) hud->charpickup->hornSelected(index);
    SoundManager_Script::play_effect("horn");
    bt::game_time().set_time_scale(1.0f);
    if (hud && hud->nexttaskupdate) {
        hud->nexttaskupdate->setText(kHint);
        hud->nexttaskupdate->game_object().set_active(true);
    }
    game_object().set_active(false);
}
