#include "game/camera/SmoothDamp.h"

#include <algorithm>
#include <cmath>

float smooth_damp(float current, float goal, float& velocity, float smooth_time, float dt) {
    if (dt <= 0) return current;
    smooth_time = std::max(smooth_time, 1e-4f);
    const float omega = 2.0f / smooth_time;
    // A cheap, close fit of exp(-omega * dt).
    const float k = omega * dt;
    const float decay = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
    const float offset = current - goal;
    const float pull = (velocity + omega * offset) * dt;
    velocity = (velocity - omega * pull) * decay;
    float next = goal + (offset + pull) * decay;
    // Never past the goal: a large step lands on it and stops.
    if ((goal - current > 0) == (next > goal) && current != goal) {
        next = goal;
        velocity = 0;
    }
    return next;
}

float angle_between(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}
