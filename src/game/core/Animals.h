// Animals: the kinds a quest counts its targets by (enemy animals, armed people, collectables).
// The values are stored in content and scene data, so they never change.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class Animals : int32_t {
    Wolf = 0,
    Fox = 1,
    Bear = 2,
    Human = 3,
    Racoon = 4,
    Rabbit = 5,
    Dear = 6,
    Moose = 7,
    Tiger = 8,
    Cougar = 9,
    Boar = 10,
    FootBall = 11,
};

inline constexpr int32_t kAnimalsCount = 12;

// "Wolf" ... "FootBall"; empty for a value outside the enumeration.
std::string_view animals_name(Animals kind);
// The kind of that exact name, or nothing.
std::optional<Animals> animals_from_name(std::string_view name);
