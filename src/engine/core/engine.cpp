/*
 * Drives each frame over one flat list of live components, live_, and carries out destroys and
 * delayed calls from queues. Callbacks may add, hide or disable components at any moment, so
 * leaving live_ only empties a slot, and compact_live closes the gaps once a pass is over. Destroy
 * requests wait for the end of the frame, which keeps raw component pointers good while the passes
 * run. Activation runs through activate and make_live, its reverse through make_unlive, and flags
 * set before each callback keep nested calls from repeating a step.
 */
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
    // Requests still queued are dropped, since the teardown below takes down both scenes anyway.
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
    // Cleared last, so callbacks run by the teardown can still reach the engine through get(). The
    // store, a member, outlives this whole body.
    current_ = nullptr;
}

Engine& Engine::get() {
    // Ends the program rather than return null; code that may run without an engine asks current()
    // instead.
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

    // A frame may hold no fixed step, one or several, as next_fixed_step decides.
    while (time_.next_fixed_step()) {
        run_live_pass([](Component& c) { c.fixed_update(); });
        for (auto& s : services_) s->fixed_step(static_cast<float>(Time::kFixedDelta));
        // The services' fixed step can call into components that then disable themselves, so gaps
        // are closed again before the next pass.
        compact_live();
    }

    run_live_pass([](Component& c) { c.update(); });
    for (auto& s : services_) s->update();

    routines_.resume_ready();
    run_invokes();

    {
        // No start here: a component that became live after the update pass took its count is not
        // started yet, and gets its first late_update only after a later pass has started it.
        const std::size_t n = live_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = live_[i];
            if (c && c->started_) c->late_update();
        }
        compact_live();
    }
    for (auto& s : services_) s->late_update();

    // Destroys come before the scene load, so objects already due go one by one while their scene
    // still stands.
    run_destroys();
    if (pending_load_ >= 0) build_pending_scene();
}

template <typename Call>
void Engine::run_live_pass(Call call) {
    // Components that become live during the pass wait for the next one.
    const std::size_t n = live_.size();
    // Goes by index because callbacks may push onto live_ and move its storage. One that is
    // disabled and enabled again before its turn loses its slot and gets a new one past n, so it
    // sits this pass out.
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        if (!c) continue;
        if (!c->started_) {  // start comes just before the first fixed update or update
            c->started_ = true;
            c->start();
            // start may have disabled the component or hidden its object.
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
    // Raised even inside a batch, so look-ups can find the component before its awake has run.
    ++tree_revision_;
    if (batch_depth_ > 0) {
        batch_pending_.push_back(&c);
        return;
    }
    activate(c);
}

void Engine::end_batch() {
    // Batches nest: with two open, the first end takes the depth from 2 to 1 and returns; only the
    // outermost activates.
    if (batch_depth_ == 0 || --batch_depth_ > 0) return;
    // Activation callbacks may open batches of their own; take the list as it stands.
    std::vector<Component*> pending;
    pending.swap(batch_pending_);
    // All are marked attached before any awake runs, because changes to an unattached component
    // are ignored; the first awake may enable or hide one later in the list.
    for (Component* c : pending) c->attached_ = true;
    for (Component* c : pending) activate(*c);
}

void Engine::activate(Component& c) {
    c.attached_ = true;
    if (c.destroying_ || !c.owner_->active_in_hierarchy()) return;
    if (!c.awoken_) {
        // Set before the call, so awake runs once even if it leads back here.
        c.awoken_ = true;
        c.awake();
    }
    // Everything is checked again because awake may have hidden the object, disabled the
    // component, or already made it live through a nested call; without the is_live test it would
    // get two slots.
    if (c.enabled_ && !c.is_live() && !c.destroying_ && c.owner_->active_in_hierarchy()) make_live(c);
}

void Engine::make_live(Component& c) {
    // The slot is taken before on_enable, so an on_enable that disables its own component finds a
    // slot to give up.
    c.live_index_ = static_cast<int>(live_.size());
    live_.push_back(&c);
    c.on_enable();
}

void Engine::make_unlive(Component& c) {
    if (!c.is_live()) return;
    // The slot is emptied, not erased: a pass may be walking live_ by index. The index is reset
    // before on_disable, so a nested call returns at the top.
    live_[static_cast<std::size_t>(c.live_index_)] = nullptr;
    c.live_index_ = -1;
    live_dirty_ = true;
    c.on_disable();
}

// Keeps the order while closing gaps: [A, null, B] becomes [A, B] and B's index goes from 2 to 1.
// Must not run inside a walk over live_, since it shifts the slots.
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
        // Routines are left running here; hiding the whole object, in propagate, is what stops
        // them.
        make_unlive(c);
    }
}

void Engine::object_activation_changed(GameObject& object, bool now_active) {
    ++tree_revision_;
    propagate(object, now_active);
}

void Engine::propagate(GameObject& object, bool now_active) {
    // Callbacks may add components or children, or flip the state again: re-check as we go.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        // If a callback flipped the state back, the nested propagate has already dealt with it, so
        // this outdated walk ends.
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
    // A copy, as callbacks may change children_. Each child is then checked again; one switched
    // off by itself is skipped, for its parent's state changes nothing for it.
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
    // A negative delay counts as zero: at time 10, a delay of 1.5 is due at 11.5 and one of -1 at
    // 10.
    invokes_.push_back({Ref<Component>(&c), op, std::string(op_name), time_.time() + std::max(0.0f, delay)});
}

void Engine::cancel_invokes(const Component& c) {
    // Entries are only blanked here; run_invokes drops them on its next run.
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
    // Stored before any call is made, so an invoke from a due call joins the new list and waits
    // for the next frame, even with no delay.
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
        // Held as refs because destroying a parent takes its children along, and an object queued
        // twice is gone by its second turn.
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
    ++tree_revision_;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        make_unlive(c);
    }
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        c.destroying_ = true;
        routines_.stop_owned_by(c);
        cancel_invokes(c);
        // One whose object was never active has had no awake, so it gets no on_destroy either.
        if (c.awoken_) c.on_destroy();
        routines_.stop_owned_by(c);  // on_destroy may have started one
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) teardown(*object.children_[i]);
}

void Engine::destroy_now(GameObject& object) {
    teardown(object);
    std::unique_ptr<GameObject> doomed = object.detach_from_owner();
    // Compacting writes through the pointers it keeps, so it runs before the objects are freed.
    compact_live();
    doomed.reset();
}

void Engine::destroy_component_now(Component& c) {
    // Set before on_disable runs, so that callback cannot make the component live again.
    c.destroying_ = true;
    ++tree_revision_;
    make_unlive(c);
    routines_.stop_owned_by(c);
    cancel_invokes(c);
    if (c.awoken_) c.on_destroy();
    routines_.stop_owned_by(c);
    compact_live();
    auto& list = c.owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    // Comes last, since the steps above still use c.
    if (it != list.end()) list.erase(it);
}

// ---------------------------------------------------------------- store

SettingsStore& Engine::store() {
    // Opened on first use; step tests store_ directly, so running frames alone opens none.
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

// The old store is destroyed here, so references taken from store() before this call must not be
// used after it. Setting null brings back the in-memory one on next use.
void Engine::set_store(std::unique_ptr<SettingsStore> store) { store_ = std::move(store); }

}  // namespace bt
