// NavMeshBuilder: bakes a Detour navigation mesh from a triangle soup with Recast. The world
// is cut into square tiles that are voxelised in parallel, so a whole town bakes quickly.
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/nav_bake_result.h"
#include "engine/nav/nav_mesh_settings.h"
#include "engine/nav/nav_solid.h"

namespace bt {

class NavMeshBuilder {
public:
    explicit NavMeshBuilder(const NavMeshSettings& settings) : settings_(settings) {}

    // Every three vertices form one triangle, wound either way; `solids` name the runs of
    // triangles that close convex solids, to be baked filled.
    NavBakeResult build(const std::vector<glm::vec3>& triangles, const std::vector<NavSolid>& solids = {}) const;

    // The check of `settings` a bake makes first: empty when they are usable.
    static std::string check_settings(const NavMeshSettings& settings);

private:
    NavMeshSettings settings_;
};

}  // namespace bt
