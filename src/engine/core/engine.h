// Engine: the main loop and the owner of the scenes, the time, the routines and the
// services. One engine exists at a time; game code reaches it through Engine::get().
//
// Frame order (docs/architecture.md has the long form):
//   1. time advances (scaled by the time scale); services' begin_frame
//   2. fixed steps of 0.02 s scaled time: start (if due) and fixed_update of live components,
//      then the services' fixed_step (physics, its trigger and collision reports)
//   3. start (if due) and update of live components, then the services' update
//   4. routines whose wait is over resume; delayed calls by name that are due run
//   5. late_update of live components, then the services' late_update
//   6. end of frame: due destroys, then a pending scene load
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/service.h"
#include "engine/core/time.h"

namespace bt {

class SettingsStore;
struct OpInfo;

using SceneBuilder = std::function<void(Scene&)>;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& get();            // the running engine (there must be one)
    static Engine* current() { return current_; }

    // --- the loop
    void step(double real_delta);    // one frame
    void run_frames(int count, double real_delta = 1.0 / 60);
    Time& time() { return time_; }
    const Time& time() const { return time_; }

    // --- scenes
    void register_scene(int build_index, std::string name, SceneBuilder builder);
    bool has_scene(int build_index) const { return builders_.count(build_index) > 0; }
    void load_scene(int build_index);        // happens at the end of this frame
    void load_scene_now(int build_index);    // outside a frame only (start-up, scripts, tests)
    bool scene_load_pending() const { return pending_load_ >= 0; }
    Scene* active_scene() { return active_.get(); }
    Scene& survivors() { return *survivors_; }  // the objects kept across scene loads
    void dont_destroy_on_load(GameObject& object);
    GameObject& create_object(std::string name);  // a root of the active scene

    // --- copies and destruction
    GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject& instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            GameObject* parent = nullptr);
    void destroy(GameObject& object, float delay = 0);
    void destroy(Component& component, float delay = 0);

    // While a batch is open, new components wait with awake and on_enable until it closes,
    // so a builder can set their fields first. Scene builds and instantiate use one.
    void begin_batch() { ++batch_depth_; }
    void end_batch();

    // --- look-ups, depth-first over the survivors, then the active scene. Finding components
    // by type is remembered until the tree changes (a component added or destroyed, an object
    // moved, shown or hidden, destroyed), so a script may ask every frame.
    void for_each_object(const std::function<bool(GameObject&)>& visit, bool include_hidden = true);
    Component* find_component(const TypeInfo& type, bool include_hidden = false, int index = 0);
    template <typename T>
    T* find_object_of_type(bool include_hidden = false) {
        return static_cast<T*>(find_component(T::static_type(), include_hidden));
    }
    std::vector<Component*> find_components(const TypeInfo& type, bool include_hidden);
    GameObject* find_with_tag(std::string_view tag);   // the first active object with the tag
    std::vector<GameObject*> find_objects_with_tag(std::string_view tag);
    GameObject* find_path(std::string_view path);      // "/Root/Child/Leaf"

    // --- services
    template <typename S, typename... Args>
    S& add_service(Args&&... args) {
        auto s = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *s;
        services_by_type_[std::type_index(typeid(S))] = s.get();
        services_.push_back(std::move(s));
        return ref;
    }
    template <typename S>
    S* service() const {
        auto it = services_by_type_.find(std::type_index(typeid(S)));
        return it == services_by_type_.end() ? nullptr : static_cast<S*>(it->second);
    }

    // --- settings store (an in-memory one until the app sets the real file)
    SettingsStore& store();
    void set_store(std::unique_ptr<SettingsStore> store);

    // --- used by GameObject and Component
    void component_added(Component& c);
    void object_activation_changed(GameObject& object, bool now_active);
    void component_enabled_changed(Component& c);
    void tree_changed() { ++tree_revision_; }  // an object left its parent or scene
    RoutineScheduler& routines() { return routines_; }
    void invoke(Component& c, std::string_view op_name, float delay);
    void cancel_invokes(const Component& c);
    bool is_invoking(const Component& c, std::string_view op_name) const;

private:
    void activate(Component& c);
    void make_live(Component& c);
    void make_unlive(Component& c);
    void propagate(GameObject& object, bool now_active);
    void compact_live();
    template <typename Call>
    void run_live_pass(Call call);
    void run_invokes();
    void run_destroys();
    void destroy_now(GameObject& object);
    void destroy_component_now(Component& c);
    void teardown(GameObject& object);
    void teardown_scene(Scene& scene);
    void unload_scene(std::unique_ptr<Scene> scene);
    void build_pending_scene();
    GameObject& clone_tree(const GameObject& original, GameObject* parent,
                           std::map<const Object*, Object*>& map);
    const std::vector<Component*>& components_of(const TypeInfo& type, bool include_hidden);

    static Engine* current_;

    Time time_;
    RoutineScheduler routines_{time_};
    std::map<int, std::pair<std::string, SceneBuilder>> builders_;
    std::unique_ptr<Scene> survivors_;
    std::unique_ptr<Scene> active_;
    int pending_load_ = -1;

    std::vector<Component*> live_;
    bool live_dirty_ = false;
    int batch_depth_ = 0;
    std::vector<Component*> batch_pending_;

    uint64_t tree_revision_ = 0;  // bumped by every change that can alter a look-up's answer
    uint64_t found_revision_ = 0;
    std::unordered_map<const TypeInfo*, std::vector<Component*>> found_[2];  // by include_hidden

    struct PendingInvoke {
        Ref<Component> target;
        const OpInfo* op;
        std::string name;
        double due;
    };
    std::vector<PendingInvoke> invokes_;

    struct PendingDestroy {
        Ref<Object> target;
        double due;
    };
    std::vector<PendingDestroy> destroys_;

    std::vector<std::unique_ptr<Service>> services_;
    std::map<std::type_index, Service*> services_by_type_;
    std::unique_ptr<SettingsStore> store_;
};

// Short forms for game code.
inline Time& game_time() { return Engine::get().time(); }
inline void destroy(GameObject& o, float delay = 0) { Engine::get().destroy(o, delay); }
inline void destroy(Component& c, float delay = 0) { Engine::get().destroy(c, delay); }

}  // namespace bt
