// Scene: the root objects of one loaded scene, addressed by build index.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"

namespace bt {

// Owns its root objects, so destroying the scene destroys them too. Each has its own allocation
// and keeps its address when the list grows.
class Scene {
public:
    Scene(int build_index, std::string name) : build_index_(build_index), name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int build_index() const { return build_index_; }
    const std::string& name() const { return name_; }

    GameObject& create_object(std::string name);
    // Callers can modify the objects but not the list. Creating a root may reallocate the vector,
    // so do not do it while iterating.
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // Null when no root has that name; the scene keeps ownership of the result.
    GameObject* find_root(std::string_view name) const;

private:
    friend class GameObject;
    friend class Engine;

    int build_index_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace bt
