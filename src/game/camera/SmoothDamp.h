// smooth_damp: eases a value toward a goal like a critically damped spring, so it arrives in
// about `smooth_time` seconds without overshooting. `velocity` carries the spring's speed from
// one call to the next.
#pragma once

float smooth_damp(float current, float goal, float& velocity, float smooth_time, float dt);
