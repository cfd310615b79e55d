// The menu scene's small timed behaviours, put on the built scene.
#pragma once

#include "engine/core/scene.h"

namespace bt::build::menu {

// The padlocks over the dogs still to be won turn slowly on their stands.
void build_timed_effects(Scene& scene);

}  // namespace bt::build::menu
