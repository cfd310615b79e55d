/*
 * Walks the object trees once and sorts what it finds into the lists of a DrawList. visit() picks
 * out live components and hands each to the add() for its type, which drops those with nothing to
 * draw and copies the values the renderer needs. Cameras are then sorted and lights trimmed; the
 * trimming measures from the main camera, so it has to come after the walk.
 */
#include "engine/render/draw_list.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/terrain.h"

namespace bt {

void DrawList::clear() {
    main_camera = nullptr;
    cameras.clear();
    renderers.clear();
    terrains.clear();
    lights.clear();
    lines.clear();
    line_points.clear();
    settings = nullptr;
}

namespace {

void add(DrawList& out, const Camera& c) {
    out.cameras.push_back(&c);
    // The first tagged camera in walking order wins. This is settled before the sort, so depth has
    // no say in it.
    if (!out.main_camera && c.game_object().compare_tag(Camera::kMainCameraTag)) out.main_camera = &c;
}

void add(DrawList& out, const MeshRenderer& r) {
    if (!r.mesh || r.mesh->empty()) return;
    out.renderers.push_back({&r, r.mesh, r.material, r.transform().local_to_world(), r.game_object().layer()});
}

void add(DrawList& out, const Terrain& t) {
    MeshPtr mesh = t.mesh();
    if (mesh->empty()) return;
    // Only the position goes into the matrix: a terrain ignores its object's rotation and scale.
    out.terrains.push_back(
        {&t, std::move(mesh), t.material, glm::translate(glm::mat4(1.0f), t.transform().position()), t.game_object().layer()});
}

void add(DrawList& out, const Light& l) {
    if (!l.lights_anything()) return;
    const Transform& tr = l.transform();
    out.lights.push_back({&l, l.light_type, l.color, l.intensity, l.range, l.shadows, tr.position(), tr.forward()});
}

void add(DrawList& out, const LineRenderer& l) {
    // A single point makes no segment.
    if (l.positions.size() < 2) return;
    // The start is noted before the points are appended, and the count is what was added. Indices
    // stay valid when line_points grows and moves its storage, where pointers would not.
    std::size_t first = out.line_points.size();
    l.world_positions(out.line_points);
    out.lines.push_back({&l, first, out.line_points.size() - first, l.width, l.color, l.loop, l.material,
                         l.game_object().layer()});
}

// Depth-first, parents before children, the same order as the engine's own look-ups; a hidden
// object hides its whole subtree.
void visit(DrawList& out, const GameObject& o) {
    // Testing the object's own flag is enough, because the walk never gets below a hidden parent.
    if (!o.active_self()) return;
    for (const auto& c : o.components()) {
        if (!c->is_active_and_enabled()) continue;
        const Component* p = c.get();
        // The chain stops at the first match, so a component is listed at most once.
        if (auto* r = dynamic_cast<const MeshRenderer*>(p)) add(out, *r);
        else if (auto* l = dynamic_cast<const Light*>(p)) add(out, *l);
        else if (auto* cam = dynamic_cast<const Camera*>(p)) add(out, *cam);
        else if (auto* line = dynamic_cast<const LineRenderer*>(p)) add(out, *line);
        else if (auto* t = dynamic_cast<const Terrain*>(p)) add(out, *t);
    }
    for (const auto& child : o.children()) visit(out, *child);
}

// A stable insertion sort: the lists are short, and unlike std::stable_sort it needs no buffer.
template <typename T, typename Less>
void sort_stable(std::vector<T>& v, Less less) {
    // Swapping only on a strict less keeps equal items in the order found. The cost grows with the
    // square of the length for badly ordered lists.
    for (std::size_t i = 1; i < v.size(); ++i)
        for (std::size_t j = i; j > 0 && less(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
}

void keep_nearest_point_lights(DrawList& out, int max_point_lights) {
    glm::vec3 eye = out.main_camera ? out.main_camera->transform().position() : glm::vec3(0.0f);
    bool by_distance = out.main_camera != nullptr;
    // Directional lights first; then point lights nearest the camera, equally near ones in
    // scene order so the choice does not flicker from frame to frame.
    sort_stable(out.lights, [&](const LightItem& a, const LightItem& b) {
        bool a_sun = a.type == LightType::Directional, b_sun = b.type == LightType::Directional;
        // Two directional lights compare as equal, as less() must never be true both ways round.
        if (a_sun || b_sun) return a_sun && !b_sun;
        if (!by_distance) return false;
        glm::vec3 da = a.position - eye, db = b.position - eye;
        // Squared distances give the same order without a square root.
        return glm::dot(da, da) < glm::dot(db, db);
    });
    std::size_t keep = static_cast<std::size_t>(std::max(0, max_point_lights));
    std::size_t seen = 0;
    auto it = std::find_if(out.lights.begin(), out.lights.end(), [&](const LightItem& l) {
        // The && counts point lights only. With keep = 4, one sun and six point lights, the search
        // stops at the fifth point light, index 5, and the erase leaves the sun and four lamps. It
        // may cut the whole tail only because the sort put directional lights in front.
        return l.type == LightType::Point && ++seen > keep;
    });
    out.lights.erase(it, out.lights.end());
}

}  // namespace

void collect_draw_list(Engine& engine, DrawList& out, int max_point_lights) {
    out.clear();
    // Survivors are walked first, so a tagged camera there becomes the main one ahead of any in
    // the active scene, which may be null.
    for (Scene* scene : {&engine.survivors(), engine.active_scene()}) {
        if (!scene) continue;
        for (const auto& root : scene->roots()) visit(out, *root);
    }
    sort_stable(out.cameras, [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    keep_nearest_point_lights(out, max_point_lights);
    out.settings = engine.service<RenderSettings>();
}

DrawList collect_draw_list(Engine& engine, int max_point_lights) {
    DrawList out;
    collect_draw_list(engine, out, max_point_lights);
    return out;
}

}  // namespace bt
