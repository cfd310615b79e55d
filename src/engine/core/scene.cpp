/*
 * Creates root objects tied to their scene and looks them up by name with a linear scan, where the
 * first of several equal names wins and children are not searched.
 */
#include "engine/core/scene.h"

namespace bt {

Scene::~Scene() = default;

GameObject& Scene::create_object(std::string name) {
    auto obj = std::make_unique<GameObject>(std::move(name));
    obj->scene_ = this;
    GameObject& ref = *obj;
    roots_.push_back(std::move(obj));
    return ref;
}

GameObject* Scene::find_root(std::string_view name) const {
    for (const auto& r : roots_)
        if (r->name() == name) return r.get();
    return nullptr;
}

}  // namespace bt
