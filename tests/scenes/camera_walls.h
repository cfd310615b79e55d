// What the follow camera's wall rays see in a built scene: a ray on the rays' layers, cast
// level at a thing's centre from `offset` beside it, and the object it meets first.
#pragma once

#include <string>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "game/core/GameLayers.h"

namespace bt::test {

struct WallCase {
    const char* path;  // the thing the camera must not sit in
    glm::vec3 offset;  // where the ray starts, from its centre
};

// The name of the first object the camera's rays meet on the way to `path`, or why none.
inline std::string first_wall_hit(Engine& engine, const WallCase& c) {
    GameObject* wall = engine.find_path(c.path);
    if (!wall) return std::string("no object at ") + c.path;
    const glm::vec3 centre = wall->transform().position();
    RaycastHit hit;
    PhysicsWorld* physics = engine.service<PhysicsWorld>();
    if (!physics) return "no physics world";
    if (!physics->raycast(centre + c.offset, -glm::normalize(c.offset), glm::length(c.offset), GameLayers::CameraWalls, hit))
        return "nothing";
    return hit.game_object ? hit.game_object->name() : "a collider without an object";
}

}  // namespace bt::test
