/*
 * Keeps the tree of game objects consistent: who owns each node, which scene it is in and whether
 * it is active. Ownership sits in unique_ptr lists, a parent's children_ or a scene's roots_,
 * while parent_ and scene_ are plain back pointers that must change together with them. A move
 * takes the object out of its old list, hands it to the new owner and then restores its world pose
 * if asked. The engine hears of an activation change only when the effective state flips, so both
 * set_active and set_parent compare it before and after.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"

namespace bt {

const TypeInfo& GameObject::static_type() {
    static const TypeInfo& info = define_type<GameObject>("GameObject", nullptr, [](TypeBuilder<GameObject>& t) {
        t.property("active", &GameObject::active_self, &GameObject::set_active);
        // Has no setter, because the value is worked out from the flags up the parent chain.
        t.property("active_in_hierarchy", &GameObject::active_in_hierarchy);
        t.property("layer", &GameObject::layer, &GameObject::set_layer);
        t.computed<std::string>(
            "name", [](const GameObject& o) { return o.name(); },
            [](GameObject& o, const std::string& n) { o.set_name(n); });
        t.computed<std::string>(
            "tag", [](const GameObject& o) { return o.tag(); },
            [](GameObject& o, const std::string& n) { o.set_tag(n); });
    });
    return info;
}

GameObject::GameObject(std::string name) : transform_(std::make_unique<Transform>(*this)) {
    set_name(std::move(name));
}

GameObject::~GameObject() {
    // Children first, then components; their handles read empty from here on.
    children_.clear();
    components_.clear();
}

bool GameObject::active_in_hierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_self_) return false;
    // An object outside a scene counts as inactive, whatever its flags say.
    return scene_ != nullptr;
}

void GameObject::set_active(bool on) {
    if (active_self_ == on) return;
    // Under an inactive parent the state is false both before and after, so the flag changes and
    // the engine is not told.
    bool was = active_in_hierarchy();
    active_self_ = on;
    bool now = active_in_hierarchy();
    if (was != now) Engine::get().object_activation_changed(*this, now);
}

void GameObject::set_layer(int layer) {
    // The bounds themselves are allowed: 0 and 31 pass, -1 and 32 leave the old layer.
    if (layer < 0 || layer > 31) {
        log("GameObject: layer ", layer, " of ", name(), " is outside 0 to 31; kept ", layer_);
        return;
    }
    layer_ = layer;
}

GameObject* GameObject::child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

GameObject& GameObject::create_child(std::string name) {
    auto child = std::make_unique<GameObject>(std::move(name));
    GameObject& ref = *child;
    adopt(std::move(child));
    return ref;
}

std::string GameObject::hierarchy_path() const {
    std::string path;
    for (const GameObject* o = this; o; o = o->parent()) path.insert(0, "/" + o->name());
    return path;
}

GameObject* GameObject::find_child(std::string_view path) const {
    const GameObject* at = this;
    // For "Panel/Button" the first pass steps to the child Panel and leaves "Button", and the
    // second steps to Button and leaves nothing. A missing name sets at to null and ends the loop.
    while (!path.empty() && at) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        // The first sibling with the name wins and there is no way back: with two children called
        // Panel, only the first is searched for Button.
        for (const auto& c : at->children_)
            if (c->name() == part) {
                next = c.get();
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // at still equals this only when the path was empty, which counts as not found.
    return const_cast<GameObject*>(at == this ? nullptr : at);
}

bool GameObject::is_descendant_of(const GameObject& other) const {
    // Starts at the parent, so an object is not its own descendant; set_parent tests that case
    // separately.
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == &other) return true;
    return false;
}

std::size_t GameObject::sibling_index() const {
    // With neither parent nor scene the search runs over the object's own children, finds nothing
    // and gives 0.
    const auto& list = parent_ ? parent_->children_ : scene_ ? scene_->roots_ : children_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

// The object must be in its owner's list, and a root needs a scene: neither is checked. The caller
// holds the only ownership afterwards, so dropping the result destroys the object. scene_ keeps
// its old value, which set_parent relies on.
std::unique_ptr<GameObject> GameObject::detach_from_owner() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    Engine::get().tree_changed();
    return self;
}

void GameObject::adopt(std::unique_ptr<GameObject> child) {
    child->parent_ = this;
    // The whole subtree takes this object's scene, or none if this object has none.
    child->set_scene_recursive(scene_);
    children_.push_back(std::move(child));
}

void GameObject::set_scene_recursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->set_scene_recursive(scene);
}

void GameObject::set_parent(GameObject* new_parent, bool keep_world) {
    if (new_parent == parent_) return;
    // Hanging an object below itself would cut the branch off from its scene and make it own
    // itself.
    if (new_parent == this || (new_parent && new_parent->is_descendant_of(*this))) {
        log("GameObject: cannot parent ", name(), " under ", new_parent->name(), ", its own descendant");
        return;
    }
    if (!scene_) return;
    // The world pose has to be read before the detach, since it depends on the old parents.
    glm::vec3 pos = transform_->position();
    glm::quat rot = transform_->rotation();
    glm::vec3 scale = transform_->lossy_scale();
    bool was = active_in_hierarchy();

    std::unique_ptr<GameObject> self = detach_from_owner();
    if (new_parent) {
        new_parent->adopt(std::move(self));
    } else {
        // The detach left scene_ alone, so an object moved to the top becomes a root of the scene
        // it was in.
        Scene* target = scene_;
        set_scene_recursive(target);
        target->roots_.push_back(std::move(self));
    }
    transform_->touch();
    if (keep_world) {
        transform_->set_position(pos);
        transform_->set_rotation(rot);
        glm::vec3 ps = parent_ ? parent_->transform_->lossy_scale() : glm::vec3(1.0f);
        // World scale 6 under a parent of scale 2 becomes local 3. When the parent's scale is
        // almost zero the world value is used undivided, which avoids a division by zero.
        auto safe = [](float a, float b) { return std::abs(b) > 1e-8f ? a / b : a; };
        transform_->set_local_scale({safe(scale.x, ps.x), safe(scale.y, ps.y), safe(scale.z, ps.z)});
    }
    // The new parents may be active where the old ones were not, or the reverse, though the
    // object's own flag is unchanged.
    bool now = active_in_hierarchy();
    if (was != now) Engine::get().object_activation_changed(*this, now);
}

Component& GameObject::attach_component(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.owner_ = this;
    components_.push_back(std::move(c));
    // Called last, so the engine sees a component that already has its owner and its place in the
    // list.
    Engine::get().component_added(ref);
    return ref;
}

Component* GameObject::get_component(const TypeInfo& type) const {
    // The first match in the order of attachment wins; components being destroyed are passed over.
    for (const auto& c : components_)
        if (!c->destroying_ && c->type().is_a(type)) return c.get();
    return nullptr;
}

}  // namespace bt
