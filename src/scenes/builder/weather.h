// The skies, suns and rain the game scenes share.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/scene.h"
#include "engine/render/color.h"
#include "engine/render/material.h"

namespace bt::build {

// A sky material of one colour, with the "_Rotation" the HUDs turn.
MaterialPtr sky_material(std::string name, Color colour);

// A directional light casting shadows, pointing along `euler`, enabled or not.
GameObject& sun_light(Scene& scene, std::string name, const glm::vec3& euler, Color colour, float intensity, bool on);

struct RainShape {
    float height = 25;          // the cloud's height above the scene's origin
    float speed = 12;           // how fast a drop leaves the cloud
    float lifetime = 1.5f;      // seconds a drop falls: about down to the ground
    float rate = 2000;          // drops a second
    int max_drops = 3200;
    float cone_angle = 6;       // how far drops slant off the vertical, degrees
    float width = 92;           // the cloud's square side, metres: the whole play area
};

// "Rain_thunderstorm": drops falling from a cloud above the scene, already falling
// everywhere under it from the moment it is shown.
GameObject& rain_cloud(Scene& scene, const RainShape& shape);

}  // namespace bt::build
