// Physics layers on whole built objects.
#pragma once

#include "engine/core/game_object.h"

namespace bt::build {

// Puts `root` and everything below it on `layer`.
void put_on_layer(GameObject& root, int layer);

}  // namespace bt::build
