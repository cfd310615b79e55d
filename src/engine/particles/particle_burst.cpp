/*
 * Exposes a burst's time and count to the engine's reflection.
 */
#include "engine/particles/particle_burst.h"

namespace bt {

BT_REFLECT(ParticleBurst) { t.field("time", &ParticleBurst::time).field("count", &ParticleBurst::count); }

}  // namespace bt
