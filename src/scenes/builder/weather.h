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
    float lifetime = 2.2f;      // seconds a drop falls
    float rate = 400;           // drops a second
    int max_drops = 1200;
    float cone_angle = 25;      // how wide the cloud spreads them, degrees
};

// "Rain_thunderstorm": drops falling from a cloud above the scene.
GameObject& rain_cloud(Scene& scene, const RainShape& shape);

}  // namespace bt::build
