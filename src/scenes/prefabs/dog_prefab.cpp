#include "scenes/prefabs/dog_prefab.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/actors/DogSounds.h"
#include "sdk/animal/animal_animator.h"
#include "sdk/animal/animal_controller.h"
#include "sdk/animal/animal_stats.h"
#include "sdk/animal/damage_receiver.h"

using namespace bt;

namespace {

// The dog stands with its feet on its origin and looks along +z; sizes in metres.
constexpr float kCapsuleRadius = 0.32f;
constexpr float kCapsuleLength = 1.1f;
constexpr float kHipHeight = 0.36f;
constexpr float kLegRadius = 0.06f;
constexpr float kDogHalfLength = 0.6f;

// A null mesh gives a bare pivot with nothing drawn, as the hips and tail base need.
GameObject& part(GameObject& parent, const char* name, const glm::vec3& at, const MeshPtr& mesh,
                 const MaterialPtr& material) {
    GameObject& o = parent.create_child(name);
    o.transform().set_local_position(at);
    if (mesh) {
        auto& r = o.add_component<MeshRenderer>();
        r.mesh = mesh;
        r.material = material;
    }
    return o;
}

}  // namespace

// The parts share the one material passed in, so changing its colour recolours the whole model.
GameObject& build_dog_model(GameObject& parent, const MaterialPtr& m) {
    GameObject& model = parent.create_child("Model");
    part(model, "Body", {0, 0.52f, 0}, Mesh::box({0.42f, 0.36f, 0.9f}), m);

    GameObject& head = part(model, "Head", {0, 0.74f, 0.52f}, Mesh::box({0.34f, 0.3f, 0.32f}), m);
    part(head, "Snout", {0, -0.05f, 0.24f}, Mesh::box({0.18f, 0.14f, 0.2f}), m);
    const MeshPtr ear = Mesh::box({0.08f, 0.14f, 0.05f});
    part(head, "Ear_L", {-0.12f, 0.2f, -0.04f}, ear, m);
    part(head, "Ear_R", {0.12f, 0.2f, -0.04f}, ear, m);

    const MeshPtr leg = Mesh::cylinder(kLegRadius, kHipHeight, 8);
    // Each leg is a pivot at the hip with the mesh hung below, so turning the pivot swings the leg
    // from its top. With the hip at 0.36 m the mesh centre lies 0.18 m lower and the foot reaches
    // the ground at 0.
    struct Hip { const char* name; const char* mesh; float x, z; };
    for (const Hip& h : {Hip{"Leg_FL", "Leg_FL_Mesh", -0.14f, 0.32f}, Hip{"Leg_FR", "Leg_FR_Mesh", 0.14f, 0.32f},
                         Hip{"Leg_BL", "Leg_BL_Mesh", -0.14f, -0.32f}, Hip{"Leg_BR", "Leg_BR_Mesh", 0.14f, -0.32f}}) {
        GameObject& pivot = part(model, h.name, {h.x, kHipHeight, h.z}, nullptr, m);
        part(pivot, h.mesh, {0, -0.5f * kHipHeight, 0}, leg, m);  // hangs from the hip to the ground
    }

    constexpr float kTail = 0.35f;
    GameObject& tail = part(model, "Tail", {0, 0.62f, -0.45f}, nullptr, m);
    GameObject& tail_mesh = part(tail, "Tail_Mesh", {0, 0, 0}, Mesh::cylinder(0.04f, kTail, 8), m);
    // Raised and pointing back; the mesh's centre sits half its length along the tilted axis.
    tail_mesh.transform().set_local_euler_angles({-35.0f, 0, 0});
    // Reads the rotation set just above, so the order matters. The centre moves 0.175 m along the
    // tilted axis, about 0.14 m up and 0.10 m back, which keeps the tail's root on its pivot.
    tail_mesh.transform().set_local_position(tail_mesh.transform().local_rotation() * glm::vec3(0, 0.5f * kTail, 0));
    return model;
}

GameObject& build_dog(Scene& scene, const MaterialPtr& dog_material) {
    // A batch lets the components see their settings before they wake.
    Engine::get().begin_batch();
    GameObject& dog = scene.create_object("TP_Dog_control");
    dog.set_tag("Player");

    auto& body = dog.add_component<Rigidbody>();
    body.set_mass(20.0f);
    body.set_constraints(RigidbodyConstraints::FreezeRotation);

    auto& capsule = dog.add_component<CapsuleCollider>();
    capsule.direction = 2;  // along the dog, nose to tail
    capsule.radius = kCapsuleRadius;
    capsule.height = kCapsuleLength;
    capsule.center = {0, kCapsuleRadius, 0};

    auto& controller = dog.add_component<AnimalController>();
    dog.add_component<AnimalStats>();
    dog.add_component<DamageReceiver>();
    dog.add_component<AudioSource>().play_on_awake = false;  // its bites and footfalls
    dog.add_component<DogSounds>();
    // Animals and people walk round the dog rather than through it: half its length, so a fox
    // coming at the nose stops at the snout.
    dog.add_component<NavMeshObstacle>().radius = kDogHalfLength;
    auto& animator = dog.add_component<Animator>();
    AnimalAnim::setup(animator, controller.walk_speed, controller.run_speed, controller.attack_duration);

    build_dog_model(dog, dog_material);
    Engine::get().end_batch();
    return dog;
}
