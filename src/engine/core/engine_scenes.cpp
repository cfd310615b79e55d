// The engine's scenes (loading, unloading, the survivors) and copies of objects.
#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/type_info.h"

namespace bt {

// ---------------------------------------------------------------- scenes

void Engine::register_scene(int build_index, std::string name, SceneBuilder builder) {
    // Registering an index again replaces its name and builder.
    builders_[build_index] = {std::move(name), std::move(builder)};
}

// Only records the request; the current scene stays until build_pending_scene runs. A later
// request replaces an earlier one, and a refused index leaves the earlier one waiting.
void Engine::load_scene(int build_index) {
    if (!has_scene(build_index)) {
        log("SceneManager: scene ", build_index, " is not in the build; nothing loaded");
        return;
    }
    pending_load_ = build_index;
}

void Engine::load_scene_now(int build_index) {
    load_scene(build_index);
    if (pending_load_ >= 0) build_pending_scene();
}

void Engine::teardown_scene(Scene& scene) {
    // Services hear of the unload first, while the scene's objects are still in place.
    for (auto& s : services_) s->scene_unloading(scene);
    // The loop walks a copied list, so a change to roots_ during a teardown does not upset it.
    std::vector<GameObject*> roots;
    for (auto& r : scene.roots_) roots.push_back(r.get());
    for (GameObject* r : roots)
        if (!r->destroying_) teardown(*r);
    compact_live();
}

void Engine::unload_scene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    teardown_scene(*scene);
    scene.reset();
}

void Engine::build_pending_scene() {
    int index = pending_load_;
    // Cleared first, so a load_scene call made during the unload or by the builder stays as a new
    // request.
    pending_load_ = -1;
    auto& [name, builder] = builders_.at(index);
    // The move leaves active_ null while the old scene goes, so create_object then puts new
    // objects among the survivors.
    unload_scene(std::move(active_));
    // Queued destroys whose target went with the old scene are dropped; those for survivors stay.
    destroys_.erase(std::remove_if(destroys_.begin(), destroys_.end(), [](auto& d) { return !d.target; }),
                    destroys_.end());
    active_ = std::make_unique<Scene>(index, name);
    begin_batch();
    builder(*active_);
    end_batch();
    // What the new scene's wake-up removed at once (a second copy of a survivor) goes before
    // anything sees it: it never gets a frame.
    run_destroys();
    for (auto& s : services_) s->scene_built(*active_);
}

void Engine::dont_destroy_on_load(GameObject& object) {
    // Covers a child of a survivor too: it stays under its parent.
    if (object.scene_ == survivors_.get()) return;
    if (object.parent_) {
        log("SceneManager: ", object.name(), " survives scene loads only as a root; moved to the top");
        object.set_parent(nullptr, true);
    }
    std::unique_ptr<GameObject> self = object.detach_from_owner();
    // Has to follow the detach, which finds a root's list through scene_.
    self->set_scene_recursive(survivors_.get());
    survivors_->roots_.push_back(std::move(self));
}

GameObject& Engine::create_object(std::string name) {
    if (!active_) {
        // Before the first scene load objects live with the survivors, like services do.
        return survivors_->create_object(std::move(name));
    }
    return active_->create_object(std::move(name));
}

// ---------------------------------------------------------------- copies

GameObject& Engine::clone_tree(const GameObject& original, GameObject* parent, std::map<const Object*, Object*>& map) {
    // Without a parent the copy becomes a root of the active scene, whichever scene the original
    // is in.
    GameObject& copy = parent ? parent->create_child(original.name()) : create_object(original.name());
    map[&original] = &copy;
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    // Written directly, not through set_active, so the engine gets no activation call for a
    // half-built copy.
    copy.active_self_ = original.active_self_;
    copy.transform_->set_local_position(original.transform_->local_position());
    copy.transform_->set_local_rotation(original.transform_->local_rotation());
    copy.transform_->set_local_scale(original.transform_->local_scale());
    for (const auto& c : original.components_) {
        // A component being destroyed gets no copy and no map entry, so a reference to it is left
        // pointing at the original.
        if (c->destroying_) continue;
        std::unique_ptr<Component> clone = c->clone();
        map[c.get()] = clone.get();
        copy.attach_component(std::move(clone));
    }
    for (const auto& child : original.children_)
        if (!child->destroying_) clone_tree(*child, &copy, map);
    return copy;
}

GameObject& Engine::instantiate(const GameObject& original, GameObject* parent) {
    std::map<const Object*, Object*> map;
    // The batch holds back the wake-up until the references are remapped; otherwise a copy could
    // wake while still pointing into its template.
    begin_batch();
    GameObject& copy = clone_tree(original, parent, map);
    // References that pointed inside the template now point at the matching part of the copy.
    RefRemap remap = [&map](Object* o) -> Object* {
        // A copied button that pointed at the template's own label gets the copied label; a
        // pointer to something outside the template is not in the map and stays as it is.
        auto it = map.find(o);
        return it == map.end() ? o : it->second;
    };
    for (auto& [from, to] : map)
        if (auto* c = dynamic_cast<Component*>(to)) c->type().remap_object_refs(*c, remap);
    end_batch();
    return copy;
}

GameObject& Engine::instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                                GameObject* parent) {
    // Batches nest: the copy wakes with its pose set, when this outer batch ends.
    begin_batch();
    GameObject& copy = instantiate(original, parent);
    // Replaces the local position and rotation copied from the original; the copied local scale
    // stays.
    copy.transform_->set_position(position);
    copy.transform_->set_rotation(rotation);
    end_batch();
    return copy;
}

}  // namespace bt
