// The strip every scene shows while the player's progress cannot be saved (SaveNotice): a
// narrow band at the bottom middle, below the buttons, on its own canvas over the others,
// taking no clicks.
#pragma once

#include "engine/core/scene.h"

namespace bt::build {

void build_save_notice(Scene& scene);

}  // namespace bt::build
