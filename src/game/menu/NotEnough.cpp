/*
 * Starts a 4-second wait on each enable, then deactivates its own object.
 */
#include "game/menu/NotEnough.h"

#include "engine/core/game_object.h"

BT_REFLECT(NotEnough) {}

void NotEnough::on_enable() { start_routine(hide_later()); }

bt::Routine NotEnough::hide_later() {
    co_await bt::wait_seconds(4);
    game_object().set_active(false);
}
