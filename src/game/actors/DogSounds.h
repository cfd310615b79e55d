// DogSounds: what the player's dog sounds like: a snap of the jaws each time it bites, and a
// footfall for every stride it covers on the ground (longer strides at a run). Both play over
// the dog's own audio source, so they come from where the dog is.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

class DogSounds : public bt::Component {
    BT_COMPONENT(DogSounds, bt::Component)
public:
    float stride = 0.8f;       // metres between footfalls at a walk
    float run_stride = 1.4f;   // ... and at full run speed
    int32_t steps = 0;         // footfalls played so far
    int32_t bites = 0;         // bites heard so far

protected:
    void start() override;
    void update() override;

private:
    int32_t attacks_seen_ = 0;
    float walked_ = 0;
    glm::vec3 last_{0.0f};
};
