// MeshRenderer: draws a mesh with a material at its object's world pose. Geometry and look are
// shared assets, so a hundred crates cost one mesh. A renderer with no mesh (or an empty one)
// draws nothing; one with no material is drawn in the renderer's plain default material.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/render/bounds.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace bt {

class MeshRenderer : public Component {
    BT_COMPONENT(MeshRenderer, Component)
public:
    MeshPtr mesh;
    MaterialPtr material;
    bool cast_shadows = true;
    bool receive_shadows = true;

    // The mesh's bounds around its world pose (empty without a mesh).
    Bounds world_bounds() const;
};

}  // namespace bt
