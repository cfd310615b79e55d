// Small helpers for the destruction scene's low-poly world: shared unit meshes, one material
// per colour, drawn parts and static solid blocks.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace bt::build {

enum class Shape { Box, Sphere, Cylinder };

// Unit meshes (a 1 m box, a sphere and a cylinder 1 m across and tall) scaled per part, so
// the whole town draws from three meshes; materials are made once per colour.
class WorldKit {
public:
    WorldKit();

    const MeshPtr& mesh(Shape shape) const;
    // A lit material of colour 0xRRGGBB, shared by every part of that colour.
    MaterialPtr material(uint32_t rgb);

    // A drawn part under `parent`: the unit shape scaled to `size` (edges, or diameters and
    // height), centred at `position` in the parent's space.
    GameObject& part(GameObject& parent, std::string name, Shape shape, const glm::vec3& size,
                     const glm::vec3& position, uint32_t rgb, const glm::vec3& euler_degrees = glm::vec3(0.0f));
    // A static solid block: a drawn box with a box collider of the same size, which also
    // counts for the navigation mesh.
    GameObject& block(GameObject& parent, std::string name, const glm::vec3& size, const glm::vec3& position,
                      uint32_t rgb);

private:
    MeshPtr box_, sphere_, cylinder_;
    std::map<uint32_t, MaterialPtr> materials_;
};

}  // namespace bt::build
