// GameObject: a node of a scene. It owns its transform, its components and its children;
// its scene (or its parent) owns it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace bt {

class Scene;
class TypeInfo;

class GameObject : public Object {
public:
    // A new object belongs to no scene, and so reads inactive, until it is placed in one.
    explicit GameObject(std::string name);
    ~GameObject() override;
    // Children and the transform refer back to the object, so it must keep its address; copies are
    // built by Engine::instantiate.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    static const TypeInfo& static_type();

    // The transform is made in the constructor and kept apart from components_, so the component
    // searches do not return it.
    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }

    // Active state: its own flag, and whether it and all its parents are active.
    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const;
    // Changes this object's flag alone. Children keep theirs, so a child switched off by itself
    // stays off when its parent comes back on.
    void set_active(bool on);

    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void set_layer(int layer);  // 0 to 31

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    std::size_t child_count() const { return children_.size(); }
    // Null when the index is past the end.
    GameObject* child(std::size_t index) const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // The reference stays valid as more children are added, since the list holds pointers.
    GameObject& create_child(std::string name);
    GameObject* find_child(std::string_view path) const;  // "Panel/Button", by names
    std::string hierarchy_path() const;                   // "/Canvas/Panel/Button", from the root
    // Null moves the object to the top of its scene. With keep_world false the local values stay,
    // so the object shifts with its new parent. An object without a scene is left where it is.
    void set_parent(GameObject* parent, bool keep_world = true);
    bool is_descendant_of(const GameObject& other) const;
    std::size_t sibling_index() const;

    // Components.
    template <typename T>
    T& add_component() {
        // The engine is told of the component inside attach_component, before the caller can set
        // fields through the returned reference.
        auto c = std::make_unique<T>();
        T& ref = *c;
        attach_component(std::move(c));
        return ref;
    }
    Component& add_component(std::unique_ptr<Component> c) { return attach_component(std::move(c)); }

    template <typename T>
    T* get_component() const {
        // The dynamic_cast also matches classes derived from T. The first match in the order of
        // attachment is returned.
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> get_components() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
        return out;
    }
    template <typename T>
    T* get_component_in_children(bool include_hidden = false) const {
        // A hidden object ends the search even for its own components, as everything below it is
        // hidden too.
        if (!include_hidden && !active_in_hierarchy()) return nullptr;
        // The object's own component comes before its children's, and a child's whole branch
        // before the next sibling.
        if (T* t = get_component<T>()) return t;
        for (const auto& child : children_)
            if (T* t = child->get_component_in_children<T>(include_hidden)) return t;
        return nullptr;
    }
    // Every T on this object and below it, depth-first (hidden objects too when asked).
    template <typename T>
    std::vector<T*> get_components_in_children(bool include_hidden = false) const {
        std::vector<T*> out;
        collect_in_children(out, include_hidden);
        return out;
    }
    template <typename T>
    T* get_component_in_parent() const {
        // Begins with this object itself and does not look at active state, so a hidden parent's
        // component is found too.
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->get_component<T>()) return t;
        return nullptr;
    }
    Component* get_component(const TypeInfo& type) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    template <typename T>
    void collect_in_children(std::vector<T*>& out, bool include_hidden) const {
        // Cuts off the whole branch, since nothing below a hidden object can be active.
        if (!include_hidden && !active_in_hierarchy()) return;
        for (T* t : get_components<T>()) out.push_back(t);
        for (const auto& child : children_) child->collect_in_children(out, include_hidden);
    }

    friend class Scene;
    friend class Engine;

    Component& attach_component(std::unique_ptr<Component> c);
    std::unique_ptr<GameObject> detach_from_owner();
    // Takes ownership and sets the parent and scene; keeping the world pose and reporting
    // activation are left to set_parent.
    void adopt(std::unique_ptr<GameObject> child);
    void set_scene_recursive(Scene* scene);

    // Outlives the children and components, which the destructor clears first.
    std::unique_ptr<Transform> transform_;
    // Not owned, and the same throughout a subtree; set_scene_recursive keeps it so.
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    // While set, the object may still be in its owner's list, where child and find_child return
    // it; clone_tree and teardown_scene skip it.
    bool destroying_ = false;
};

}  // namespace bt
