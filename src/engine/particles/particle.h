// Particle: one live particle of a ParticleSystem, in world space.
#pragma once

#include <glm/vec3.hpp>

#include "engine/render/color.h"

namespace bt {

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0;       // seconds lived
    float lifetime = 1;  // seconds it lives in all
    float size = 1;
    Color color;         // the system's start colour when it was emitted
};

}  // namespace bt
