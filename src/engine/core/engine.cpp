#include "engine/core/engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/store/settings_store.h"

namespace bt {

Engine* Engine::current_ = nullptr;

Engine::Engine() : survivors_(std::make_unique<Scene>(-1, "DontDestroyOnLoad")) {
    if (current_) {
        std::fputs("Engine: a second engine was created while one is running\n", stderr);
        std::abort();
    }
    current_ = this;
}

Engine::~Engine() {
    // Shutting down unloads like a scene load does: on_disable and on_destroy run while every
    // object and service still exists, so components leave the services cleanly.
    invokes_.clear();
    destroys_.clear();
    pending_load_ = -1;
    if (active_) teardown_scene(*active_);
    active_.reset();
    teardown_scene(*survivors_);
    routines_.clear();
    live_.clear();
    survivors_.reset();
    services_by_type_.clear();
    services_.clear();
    current_ = nullptr;
}

Engine& Engine::get() {
    if (!current_) {
        std::fputs("Engine: used before an engine exists\n", stderr);
        std::abort();
    }
    return *current_;
}

// ---------------------------------------------------------------- the loop

void Engine::step(double real_delta) {
    time_.begin_frame(real_delta);
    if (store_) store_->update(time_.real_time());  // saves that could not land are tried again
    for (auto& s : services_) s->begin_frame();

    while (time_.next_fixed_step()) {
        run_live_pass([](Component& c) { c.fixed_update(); });
        for (auto& s : services_) s->fixed_step(static_cast<float>(Time::kFixedDelta));
        compact_live();
    }

    run_live_pass([](Component& c) { c.update(); });
    for (auto& s : services_) s->update();

    routines_.resume_ready();
    run_invokes();

    {
        const std::size_t n = live_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = live_[i];
            if (c && c->started_) c->late_update();
        }
        compact_live();
    }
    for (auto& s : services_) s->late_update();

    run_destroys();
    if (pending_load_ >= 0) build_pending_scene();
}

template <typename Call>
void Engine::run_live_pass(Call call) {
    // Components that become live during the pass wait for the next one.
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        if (!c) continue;
        if (!c->started_) {  // start comes just before the first fixed update or update
            c->started_ = true;
            c->start();
            if (!c->is_live()) continue;
        }
        call(*c);
    }
    compact_live();
}

void Engine::run_frames(int count, double real_delta) {
    for (int i = 0; i < count; ++i) step(real_delta);
}

// ---------------------------------------------------------------- lifecycle

void Engine::component_added(Component& c) {
    if (batch_depth_ > 0) {
        batch_pending_.push_back(&c);
        return;
    }
    activate(c);
}

void Engine::end_batch() {
    if (batch_depth_ == 0 || --batch_depth_ > 0) return;
    // Activation callbacks may open batches of their own; take the list as it stands.
    std::vector<Component*> pending;
    pending.swap(batch_pending_);
    for (Component* c : pending) c->attached_ = true;
    for (Component* c : pending) activate(*c);
}

void Engine::activate(Component& c) {
    c.attached_ = true;
    if (c.destroying_ || !c.owner_->active_in_hierarchy()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
    }
    if (c.enabled_ && !c.is_live() && !c.destroying_ && c.owner_->active_in_hierarchy()) make_live(c);
}

void Engine::make_live(Component& c) {
    c.live_index_ = static_cast<int>(live_.size());
    live_.push_back(&c);
    c.on_enable();
}

void Engine::make_unlive(Component& c) {
    if (!c.is_live()) return;
    live_[static_cast<std::size_t>(c.live_index_)] = nullptr;
    c.live_index_ = -1;
    live_dirty_ = true;
    c.on_disable();
}

void Engine::compact_live() {
    if (!live_dirty_) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < live_.size(); ++r) {
        if (!live_[r]) continue;
        live_[w] = live_[r];
        live_[w]->live_index_ = static_cast<int>(w);
        ++w;
    }
    live_.resize(w);
    live_dirty_ = false;
}

void Engine::component_enabled_changed(Component& c) {
    if (!c.attached_ || c.destroying_) return;
    if (c.enabled_) {
        activate(c);
    } else {
        make_unlive(c);
    }
}

void Engine::object_activation_changed(GameObject& object, bool now_active) { propagate(object, now_active); }

void Engine::propagate(GameObject& object, bool now_active) {
    // Callbacks may add components or children, or flip the state again: re-check as we go.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        if (object.active_in_hierarchy() != now_active) return;
        Component& c = *object.components_[i];
        if (!c.attached_ || c.destroying_) continue;
        if (now_active) {
            activate(c);
        } else {
            make_unlive(c);
            routines_.stop_owned_by(c);
        }
    }
    std::vector<GameObject*> kids;
    kids.reserve(object.children_.size());
    for (auto& k : object.children_) kids.push_back(k.get());
    for (GameObject* k : kids)
        if (k->parent_ == &object && k->active_self_ && !k->destroying_ &&
            object.active_in_hierarchy() == now_active)
            propagate(*k, now_active);
}

// ---------------------------------------------------------------- invoke by name

void Engine::invoke(Component& c, std::string_view op_name, float delay) {
    const OpInfo* op = c.type().find_op(op_name);
    if (!op || op->arg != ArgKind::None) {
        log("Invoke: ", c.type().name(), " has no operation ", op_name, " without arguments");
        return;
    }
    invokes_.push_back({Ref<Component>(&c), op, std::string(op_name), time_.time() + std::max(0.0f, delay)});
}

void Engine::cancel_invokes(const Component& c) {
    for (auto& p : invokes_)
        if (p.target.get() == &c) p.target.reset();
}

bool Engine::is_invoking(const Component& c, std::string_view op_name) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const PendingInvoke& p) { return p.target.get() == &c && p.name == op_name; });
}

void Engine::run_invokes() {
    if (invokes_.empty()) return;
    std::vector<PendingInvoke> due;
    std::vector<PendingInvoke> later;
    for (auto& p : invokes_) {
        if (!p.target) continue;
        (time_.time() + 1e-9 >= p.due ? due : later).push_back(std::move(p));
    }
    invokes_ = std::move(later);
    for (auto& p : due)
        if (Component* c = p.target.get()) c->type().call(*c, p.name);
}

// ---------------------------------------------------------------- destruction

void Engine::destroy(GameObject& object, float delay) {
    destroys_.push_back({Ref<Object>(&object), time_.time() + std::max(0.0f, delay)});
}

void Engine::destroy(Component& component, float delay) {
    destroys_.push_back({Ref<Object>(&component), time_.time() + std::max(0.0f, delay)});
}

void Engine::run_destroys() {
    // Destroy callbacks may ask for more destroys; those with no delay go in this same pass.
    for (bool again = true; again;) {
        again = false;
        std::vector<Object*> now;
        std::vector<PendingDestroy> later;
        for (auto& d : destroys_) {
            if (!d.target) continue;
            if (time_.time() + 1e-9 >= d.due)
                now.push_back(d.target.get());
            else
                later.push_back(std::move(d));
        }
        destroys_ = std::move(later);
        std::vector<Ref<Object>> refs(now.begin(), now.end());
        for (auto& r : refs) {
            Object* o = r.get();
            if (!o) continue;
            if (auto* g = dynamic_cast<GameObject*>(o)) {
                if (!g->destroying_) destroy_now(*g);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                if (!c->destroying_) destroy_component_now(*c);
            }
        }
        for (auto& d : destroys_)
            if (d.target && time_.time() + 1e-9 >= d.due) again = true;
    }
    compact_live();
}

void Engine::teardown(GameObject& object) {
    // on_disable for all that was live, then on_destroy, parents before children.
    object.destroying_ = true;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        make_unlive(c);
    }
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        c.destroying_ = true;
        routines_.stop_owned_by(c);
        cancel_invokes(c);
        if (c.awoken_) c.on_destroy();
        routines_.stop_owned_by(c);  // on_destroy may have started one
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) teardown(*object.children_[i]);
}

void Engine::destroy_now(GameObject& object) {
    teardown(object);
    std::unique_ptr<GameObject> doomed = object.detach_from_owner();
    compact_live();
    doomed.reset();
}

void Engine::destroy_component_now(Component& c) {
    c.destroying_ = true;
    make_unlive(c);
    routines_.stop_owned_by(c);
    cancel_invokes(c);
    if (c.awoken_) c.on_destroy();
    routines_.stop_owned_by(c);
    compact_live();
    auto& list = c.owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

// ---------------------------------------------------------------- scenes

void Engine::register_scene(int build_index, std::string name, SceneBuilder builder) {
    builders_[build_index] = {std::move(name), std::move(builder)};
}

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
    for (auto& s : services_) s->scene_unloading(scene);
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
    pending_load_ = -1;
    auto& [name, builder] = builders_.at(index);
    unload_scene(std::move(active_));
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
    if (object.scene_ == survivors_.get()) return;
    if (object.parent_) {
        log("SceneManager: ", object.name(), " survives scene loads only as a root; moved to the top");
        object.set_parent(nullptr, true);
    }
    std::unique_ptr<GameObject> self = object.detach_from_owner();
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
    GameObject& copy = parent ? parent->create_child(original.name()) : create_object(original.name());
    map[&original] = &copy;
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.active_self_ = original.active_self_;
    copy.transform_->set_local_position(original.transform_->local_position());
    copy.transform_->set_local_rotation(original.transform_->local_rotation());
    copy.transform_->set_local_scale(original.transform_->local_scale());
    for (const auto& c : original.components_) {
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
    begin_batch();
    GameObject& copy = clone_tree(original, parent, map);
    // References that pointed inside the template now point at the matching part of the copy.
    RefRemap remap = [&map](Object* o) -> Object* {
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
    std::map<const Object*, Object*> map;
    begin_batch();
    GameObject& copy = clone_tree(original, parent, map);
    copy.transform_->set_position(position);
    copy.transform_->set_rotation(rotation);
    RefRemap remap = [&map](Object* o) -> Object* {
        auto it = map.find(o);
        return it == map.end() ? o : it->second;
    };
    for (auto& [from, to] : map)
        if (auto* c = dynamic_cast<Component*>(to)) c->type().remap_object_refs(*c, remap);
    end_batch();
    return copy;
}

// ---------------------------------------------------------------- look-ups

namespace {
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
    Component* found = nullptr;
    int seen = 0;
    for_each_object(
        [&](GameObject& o) {
            for (const auto& c : o.components_) {
                if (c->destroying_ || !c->type().is_a(type)) continue;
                if (seen++ == index) {
                    found = c.get();
                    return false;
                }
            }
            return true;
        },
        include_hidden);
    return found;
}

std::vector<Component*> Engine::find_components(const TypeInfo& type, bool include_hidden) {
    std::vector<Component*> out;
    for_each_object(
        [&](GameObject& o) {
            for (const auto& c : o.components_)
                if (!c->destroying_ && c->type().is_a(type)) out.push_back(c.get());
            return true;
        },
        include_hidden);
    return out;
}

GameObject* Engine::find_with_tag(std::string_view tag) {
    GameObject* found = nullptr;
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
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    std::size_t slash = path.find('/');
    std::string_view root = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Scene* s : {survivors_.get(), active_.get()}) {
        if (!s) continue;
        for (auto& r : s->roots_) {
            if (r->name() != root) continue;
            if (rest.empty()) return r.get();
            if (GameObject* g = r->find_child(rest)) return g;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- store

SettingsStore& Engine::store() {
    if (!store_) {
        std::string error;
        store_ = SettingsStore::open(":memory:", error);
        if (!store_) {
            std::fprintf(stderr, "Engine: no settings store: %s\n", error.c_str());
            std::abort();
        }
    }
    return *store_;
}

void Engine::set_store(std::unique_ptr<SettingsStore> store) { store_ = std::move(store); }

}  // namespace bt
