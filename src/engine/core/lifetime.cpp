#include "engine/core/lifetime.h"

#include "engine/core/engine.h"

namespace bt {

BT_REFLECT(Lifetime) { t.field("seconds", &Lifetime::seconds).field("real_time", &Lifetime::real_time); }

void Lifetime::start() { start_routine(expire()); }

Routine Lifetime::expire() {
    if (real_time) co_await wait_real_seconds(seconds);
    else co_await wait_seconds(seconds);
    Engine::get().destroy(game_object());
}

}  // namespace bt
