// Taps on 3D objects: a tap at a screen point casts a ray from the main camera through the
// physics world and taps the object it hits first.
#pragma once

#include <glm/vec2.hpp>

namespace bt {

class GameObject;

// Calls on_tap of the live TapListener components on the object. Returns how many it reached.
int tap_object(GameObject& object);

// The object under a screen point (pixels, origin top-left), through the main camera. Returns
// what it tapped, or null when the ray hits nothing (or there is no main camera or physics).
GameObject* tap_screen(glm::vec2 point, glm::vec2 screen_size);

}  // namespace bt
