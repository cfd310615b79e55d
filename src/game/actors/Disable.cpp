/*
 * The first touch by an object tagged "Player" schedules this object's destruction, with isFood
 * choosing the delay.
 */
#include "game/actors/Disable.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

BT_REFLECT(Disable) { t.field("isFood", &Disable::isFood); }

void Disable::on_trigger_enter(bt::Collider& other) {
    if (leaving_ || !other.game_object().compare_tag("Player")) return;
    leaving_ = true;
    bt::destroy(game_object(), isFood ? kFoodDelay : kDelay);
}
