#include "engine/core/lifetime.h"

#include "engine/core/engine.h"

namespace bt {

BT_REFLECT(Lifetime) { t.field("seconds", &Lifetime::seconds).field("real_time", &Lifetime::real_time); }

void Lifetime::start() { start_routine(expire()); }

Routine Lifetime::expire() {
    // One wait either way (two co_awaits under an if crash the web toolchain's compiler).
    co_await (real_time ? wait_real_seconds(seconds) : wait_seconds(seconds));
    Engine::get().destroy(game_object());
}

}  // namespace bt
