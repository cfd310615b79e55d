// AerialExplosion: a one-off explosion effect. Each time it is shown it restarts its particle
// systems and removes its own object four seconds later.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/particles/particle_system.h"

class AerialExplosion : public bt::Component {
    BT_COMPONENT(AerialExplosion, bt::Component)
public:
    static constexpr float kLifetime = 4.0f;  // seconds

    bt::Ref<bt::ParticleSystem> ExplodeVideoParticles;  // optional
    bt::Ref<bt::ParticleSystem> SparkTrailsParticles;   // optional

protected:
    void on_enable() override;
};
