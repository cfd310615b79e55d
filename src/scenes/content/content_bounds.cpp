/*
 * Reads single values that must keep to a shared limit: a place in the world, an icon's name, a
 * text for the player. Each function reads through the JsonReader, tests the result and fails on
 * that same reader, so the message names the exact field.
 */
#include "scenes/content/content_bounds.h"

#include <algorithm>
#include <cmath>

namespace bt {

glm::vec3 world_position(const JsonReader& r) {
    const glm::vec3 p = r.vec3();
    // Written as a test for being inside so that a NaN, which fails every comparison, is refused
    // too. The edges count as inside: x = 100 passes, 100.5 does not.
    const bool inside = std::abs(p.x) <= kWorldHalfWidth && std::abs(p.z) <= kWorldHalfWidth && p.y >= kWorldLowest &&
                        p.y <= kWorldHighest;
    if (!inside)
        r.fail("outside the world (x and z from " + std::to_string(static_cast<int>(-kWorldHalfWidth)) + " to " +
               std::to_string(static_cast<int>(kWorldHalfWidth)) + ", y from " +
               std::to_string(static_cast<int>(kWorldLowest)) + " to " + std::to_string(static_cast<int>(kWorldHighest)) +
               ")");
    return p;
}

std::string target_icon(const JsonReader& r) {
    std::string name = r.string();
    if (std::find(kTargetIcons.begin(), kTargetIcons.end(), name) == kTargetIcons.end())
        r.fail("names no target icon (icon_wolf, icon_fox, ... icon_food)");
    return name;
}

std::string player_text(const JsonReader& r, std::size_t most) {
    std::string s = r.text(most);
    if (s.empty()) r.fail("must not be empty");
    return s;
}

}  // namespace bt
