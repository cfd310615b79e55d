// smooth_damp: eases a value toward a goal like a critically damped spring, so it arrives in
// about `smooth_time` seconds without overshooting. `velocity` carries the spring's speed from
// one call to the next. angle_between: the short way round from one heading to another.
#pragma once

float smooth_damp(float current, float goal, float& velocity, float smooth_time, float dt);

// The signed turn from heading a to heading b in degrees, in (-180, 180].
float angle_between(float a, float b);
