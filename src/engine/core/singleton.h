// The persistent-service pattern: the first instance registers itself in a static Ref and
// survives scene loads; a later one (a second visit to the menu) destroys its own object.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace bt {

// Call from awake. Returns true when `self` is now the registered instance.
template <typename T>
bool register_persistent(Ref<T>& slot, T& self) {
    if (slot && slot.get() != &self) {
        Engine::get().destroy(self.game_object());
        return false;
    }
    slot = Ref<T>(&self);
    Engine::get().dont_destroy_on_load(self.game_object());
    return true;
}

}  // namespace bt
