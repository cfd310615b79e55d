/*
 * Walks a scene's object tree depth first and appends the triangles of colliders fit for the bake
 * to one shared vertex list. Convex colliders also get a NavSolid marking their range in that
 * list.
 */
#include "engine/nav/nav_geometry.h"

#include "engine/core/scene.h"
#include "engine/physics/collider.h"

namespace bt {

namespace {
int gather_tree(const GameObject& object, std::vector<glm::vec3>& out, std::vector<NavSolid>& solids) {
    // An inactive object cuts off its whole subtree, active children included.
    if (!object.active_self()) return 0;
    int count = 0;
    for (Collider* c : object.get_components<Collider>()) {
        if (!c->enabled() || c->is_trigger || !c->is_static()) continue;
        const std::size_t before = out.size();
        c->world_triangles(out);
        if (out.size() == before) continue;
        ++count;
        // Ranges count triangles, at three vertices each: with 36 vertices before and 72 after,
        // the solid starts at triangle 12 and has 12. `out` must therefore hold whole triangles on
        // entry.
        if (!c->is_concave()) solids.push_back({before / 3, (out.size() - before) / 3});
    }
    for (const auto& child : object.children()) count += gather_tree(*child, out, solids);
    return count;
}
}  // namespace

int NavGeometry::gather(const Scene& scene, std::vector<glm::vec3>& out, std::vector<NavSolid>& solids) {
    int count = 0;
    for (const auto& root : scene.roots()) count += gather_tree(*root, out, solids);
    return count;
}

}  // namespace bt
