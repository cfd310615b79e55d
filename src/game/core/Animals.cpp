/*
 * Converts between Animals values and names through one table indexed by the enum value, so the
 * order of the names must follow the enumeration.
 */
#include "game/core/Animals.h"

#include <array>

namespace {
// Too few names would still compile and leave empty entries at the end.
constexpr std::array<std::string_view, kAnimalsCount> kNames{
    "Wolf", "Fox", "Bear", "Human", "Racoon", "Rabbit", "Dear", "Moose", "Tiger", "Cougar", "Boar", "FootBall"};
}  // namespace

std::string_view animals_name(Animals kind) {
    auto i = static_cast<int32_t>(kind);
    return i >= 0 && i < kAnimalsCount ? kNames[static_cast<size_t>(i)] : std::string_view();
}

std::optional<Animals> animals_from_name(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Animals>(i);
    return std::nullopt;
}
