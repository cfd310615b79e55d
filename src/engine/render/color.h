// Color: a linear RGBA colour with float channels in 0..1, as materials, lights, cameras and
// line renderers hold it. A reflected record, so scripts can read and set its channels.
#pragma once

#include <cstdint>

#include <glm/vec4.hpp>

#include "engine/core/reflect.h"

namespace bt {

struct Color {
    BT_RECORD(Color)

    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    glm::vec4 to_vec4() const { return {r, g, b, a}; }
    // One channel as a byte: clamped to 0..1 and rounded; NaN reads as 0.
    static std::uint8_t to_byte(float channel);

    bool operator==(const Color&) const = default;
};

}  // namespace bt
