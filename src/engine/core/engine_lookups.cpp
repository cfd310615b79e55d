// The engine's look-ups over the objects of the survivors and the active scene.
#include "engine/core/engine.h"

#include "engine/core/type_info.h"

namespace bt {

// ---------------------------------------------------------------- look-ups

namespace {
// False means the visitor wants the whole walk ended, and passes up through every level; a hidden
// object returns true, which skips its subtree but goes on with its siblings. Testing active_self
// is enough, because the walk comes down from the root and has already passed each parent.
bool visit_tree(GameObject& o, const std::function<bool(GameObject&)>& visit, bool include_hidden) {
    if (!include_hidden && !o.active_self()) return true;
    if (!visit(o)) return false;
    for (std::size_t i = 0; i < o.child_count(); ++i)
        if (!visit_tree(*o.child(i), visit, include_hidden)) return false;
    return true;
}
}  // namespace

void Engine::for_each_object(const std::function<bool(GameObject&)>& visit, bool include_hidden) {
    for (Scene* s : {survivors_.get(), active_.get()}) {
        if (!s) continue;
        for (std::size_t i = 0; i < s->roots_.size(); ++i)
            if (!visit_tree(*s->roots_[i], visit, include_hidden)) return;
    }
}

Component* Engine::find_component(const TypeInfo& type, bool include_hidden, int index) {
    const std::vector<Component*>& found = components_of(type, include_hidden);
    // An index counts matches in walk order, so 1 is the second; a negative one or one past the
    // end gives null.
    return index >= 0 && static_cast<std::size_t>(index) < found.size() ? found[static_cast<std::size_t>(index)] : nullptr;
}

const std::vector<Component*>& Engine::components_of(const TypeInfo& type, bool include_hidden) {
    // Any tree change makes all remembered answers stale at once; they are rebuilt one type at a
    // time when next asked for.
    if (found_revision_ != tree_revision_) {
        for (auto& f : found_) f.clear();
        found_revision_ = tree_revision_;
    }
    auto [it, fresh] = found_[include_hidden ? 1 : 0].try_emplace(&type);
    // An empty result is remembered too, so asking for a type nobody has costs one walk per
    // revision.
    if (!fresh) return it->second;
    std::vector<Component*>& out = it->second;
    for_each_object(
        [&](GameObject& o) {
            // Matches derived types as well, and disabled components: only the object's visibility
            // is filtered, by the walk.
            for (const auto& c : o.components_)
                if (!c->destroying_ && c->type().is_a(type)) out.push_back(c.get());
            return true;
        },
        include_hidden);
    return out;
}

std::vector<Component*> Engine::find_components(const TypeInfo& type, bool include_hidden) {
    // Returned as a copy, so the caller may change the tree while going through it; the remembered
    // list would be cleared by the next look-up.
    return components_of(type, include_hidden);
}

GameObject* Engine::find_with_tag(std::string_view tag) {
    GameObject* found = nullptr;
    // Walks the tree on each call; nothing is remembered for tags.
    for_each_object(
        [&](GameObject& o) {
            if (o.compare_tag(tag) && !o.destroying_) {
                found = &o;
                return false;
            }
            return true;
        },
        false);
    return found;
}

std::vector<GameObject*> Engine::find_objects_with_tag(std::string_view tag) {
    std::vector<GameObject*> out;
    for_each_object(
        [&](GameObject& o) {
            if (o.compare_tag(tag) && !o.destroying_) out.push_back(&o);
            return true;
        },
        false);
    return out;
}

GameObject* Engine::find_path(std::string_view path) {
    // "/Root/Child/Leaf" splits into root "Root" and rest "Child/Leaf"; the leading slash is
    // optional.
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    std::size_t slash = path.find('/');
    std::string_view root = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Scene* s : {survivors_.get(), active_.get()}) {
        if (!s) continue;
        for (auto& r : s->roots_) {
            if (r->name() != root) continue;
            if (rest.empty()) return r.get();
            // Roots may share a name, so a miss under one goes on to the next. Hidden roots are
            // searched too.
            if (GameObject* g = r->find_child(rest)) return g;
        }
    }
    return nullptr;
}

}  // namespace bt
