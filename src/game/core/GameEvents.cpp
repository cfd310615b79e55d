/*
 * Passes each reported event to the listeners synchronously, in the order they were added.
 */
#include "game/core/GameEvents.h"

#include "engine/core/engine.h"

void GameEvents::listen(Listener listener) {
    // An empty function is dropped here because calling it in report would throw.
    if (listener) listeners_.push_back(std::move(listener));
}

void GameEvents::report(const Event& event) const {
    // A listener must not call listen from inside this loop, as growing the vector would
    // invalidate the iteration.
    for (const Listener& listener : listeners_) listener(event);
}

void GameEvents::tell(const Event& event) {
    bt::Engine* engine = bt::Engine::current();
    if (!engine) return;
    if (const GameEvents* events = engine->service<GameEvents>()) events->report(event);
}
