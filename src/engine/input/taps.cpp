/*
 * Turns a screen point into a ray, finds the object it hits through the physics world and calls
 * that object's tap listeners. tap_object() can also be called directly, without camera or
 * physics.
 */
#include "engine/input/taps.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/input/tap_listener.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/camera.h"

namespace bt {

int tap_object(GameObject& object) {
    std::vector<Ref<Component>> targets;
    // TapListener is not a base of Component, so dynamic_cast has to look sideways in the complete
    // object. Targets are gathered before any call, so a listener added by on_tap waits for the
    // next tap.
    for (const auto& c : object.components())
        if (c->is_live() && dynamic_cast<TapListener*>(c.get())) targets.emplace_back(c.get());
    int reached = 0;
    for (auto& ref : targets)  // a listener may destroy or hide others; skip those
        if (Component* c = ref.get(); c && c->is_live()) {
            dynamic_cast<TapListener*>(c)->on_tap();
            ++reached;
        }
    return reached;
}

GameObject* tap_screen(glm::vec2 point, glm::vec2 screen_size) {
    Camera* camera = Camera::main();
    PhysicsWorld* physics = Engine::get().service<PhysicsWorld>();
    if (!camera || !physics) return nullptr;
    Ray ray = camera->screen_point_to_ray(point, screen_size);
    RaycastHit hit;
    if (!physics->raycast(ray.origin, ray.direction, camera->effective_far(), camera->culling_mask, hit)) return nullptr;
    GameObject* object = hit.game_object.get();
    // The hit object is returned even when it has no listener.
    if (object) tap_object(*object);
    return object;
}

}  // namespace bt
