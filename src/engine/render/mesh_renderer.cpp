/*
 * Exposes the renderer's shadow flags and asset names to reflection, with an empty name where no
 * asset is set, and carries the mesh's stored object-space bounds into world space.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/transform.h"

namespace bt {

BT_REFLECT(MeshRenderer) {
    t.field("cast_shadows", &MeshRenderer::cast_shadows)
        .field("receive_shadows", &MeshRenderer::receive_shadows)
        .computed<std::string>("mesh_name", [](const MeshRenderer& r) { return r.mesh ? r.mesh->name : std::string(); })
        .computed<std::string>("material_name",
                               [](const MeshRenderer& r) { return r.material ? r.material->name : std::string(); });
}

Bounds MeshRenderer::world_bounds() const {
    if (!mesh) return {};
    return mesh->bounds.transformed(transform().local_to_world());
}

}  // namespace bt
