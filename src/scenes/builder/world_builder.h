// Helpers for the 3D side of scene builders: solid blocks, shaped props with one material
// each, lights and cameras.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace bt::build {

MaterialPtr colour_material(std::string name, const Color& colour);

// A drawn mesh under `parent` (or a root of the scene when parent is null).
GameObject& mesh_object(Scene& scene, GameObject* parent, std::string name, MeshPtr mesh, MaterialPtr material,
                        const glm::vec3& local_position);

// A static box that is drawn and collides (houses, walls, the ground).
GameObject& solid_box(Scene& scene, GameObject* parent, std::string name, const glm::vec3& position,
                      const glm::vec3& size, const Color& colour);

}  // namespace bt::build
