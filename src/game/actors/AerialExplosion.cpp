/*
 * Enabling the object empties both particle systems, plays them from the start and schedules the
 * object's own destruction after kLifetime.
 */
#include "game/actors/AerialExplosion.h"

#include "engine/core/engine.h"

BT_REFLECT(AerialExplosion) {
    t.field("ExplodeVideoParticles", &AerialExplosion::ExplodeVideoParticles)
        .field("SparkTrailsParticles", &AerialExplosion::SparkTrailsParticles);
}

void AerialExplosion::on_enable() {
    // Either reference may be unset; an empty one is skipped.
    for (const bt::Ref<bt::ParticleSystem>& system : {ExplodeVideoParticles, SparkTrailsParticles})
        if (system) system->clear();
    for (const bt::Ref<bt::ParticleSystem>& system : {ExplodeVideoParticles, SparkTrailsParticles})
        if (system) system->play();
    bt::destroy(game_object(), kLifetime);
}
