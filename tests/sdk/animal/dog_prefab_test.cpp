// The game's dog as the prefab builds it.
#include <gtest/gtest.h>

#include <set>

#include "animal_world.h"
#include "engine/anim/animator.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "scenes/prefabs/dog_prefab.h"
#include "sdk/animal/animal_animator.h"
#include "sdk/animal/animal_stats.h"
#include "sdk/animal/damage_receiver.h"

namespace bt::test {
namespace {

// Builds the dog with `build_dog` in a loaded scene, then checks its components, its object tree
// and how it behaves when copied. The scene has to be loaded first, because the prefab is built
// into the engine's active scene. Tests look parts up by their full path from the root, so
// renaming or moving a part in the prefab breaks them.
class DogPrefab : public AnimalWorld {
protected:
    void SetUp() override {
        AnimalWorld::SetUp();
        load();
    }
};

// Walks the tree depth first, taking an object's own renderers before its children's. It appends
// to `out` without clearing it, so the caller passes an empty list.
void collect_renderers(GameObject& o, std::vector<MeshRenderer*>& out) {
    for (MeshRenderer* r : o.get_components<MeshRenderer>()) out.push_back(r);
    for (std::size_t i = 0; i < o.child_count(); ++i) collect_renderers(*o.child(i), out);
}

TEST_F(DogPrefab, IsThePlayerWithItsPartsAndOneSharedMaterial) {
    const MaterialPtr coat = std::make_shared<Material>("Dog_coat");
    GameObject& d = build_dog(*engine.active_scene(), coat);
    EXPECT_EQ(d.name(), "TP_Dog_control");
    EXPECT_TRUE(d.compare_tag("Player"));
    EXPECT_EQ(engine.find_with_tag("Player"), &d);
    for (bool has : {d.get_component<Rigidbody>() != nullptr, d.get_component<CapsuleCollider>() != nullptr,
                     d.get_component<AnimalController>() != nullptr, d.get_component<AnimalStats>() != nullptr,
                     d.get_component<DamageReceiver>() != nullptr, d.get_component<Animator>() != nullptr})
        EXPECT_TRUE(has);
    // Comparing with the whole mask, not just with non-zero, makes a partly set rotation freeze
    // fail.
    EXPECT_EQ(d.get_component<Rigidbody>()->constraints() & RigidbodyConstraints::FreezeRotation,
              RigidbodyConstraints::FreezeRotation);
    for (const char* s : {"Idle", "Walk", "Run", "Jump", "Attack"}) EXPECT_TRUE(d.get_component<Animator>()->has_state(s)) << s;

    // Each leg and the tail is a parent object with its mesh on a child, while Bite hangs from the
    // root and not from Model.
    for (const char* path : {"/TP_Dog_control/Model/Body", "/TP_Dog_control/Model/Head/Snout",
                             "/TP_Dog_control/Model/Head/Ear_L", "/TP_Dog_control/Model/Head/Ear_R",
                             "/TP_Dog_control/Model/Leg_FL/Leg_FL_Mesh", "/TP_Dog_control/Model/Leg_FR/Leg_FR_Mesh",
                             "/TP_Dog_control/Model/Leg_BL/Leg_BL_Mesh", "/TP_Dog_control/Model/Leg_BR/Leg_BR_Mesh",
                             "/TP_Dog_control/Model/Tail/Tail_Mesh", "/TP_Dog_control/Bite"})
        EXPECT_NE(engine.find_path(path), nullptr) << path;

    std::vector<MeshRenderer*> parts;
    collect_renderers(d, parts);
    EXPECT_EQ(parts.size(), 10u);  // body, head, snout, two ears, four legs, tail
    for (MeshRenderer* r : parts) {
        EXPECT_EQ(r->material, coat) << r->game_object().name() << " shares the coat";
        // An assertion, since the next line dereferences the mesh.
        ASSERT_TRUE(r->mesh);
        EXPECT_FALSE(r->mesh->empty());
    }
    // Legs reach the ground: each leg mesh's lowest point is at the dog's feet.
    for (const char* leg : {"Leg_FL", "Leg_BR"}) {
        GameObject* m = engine.find_path(std::string("/TP_Dog_control/Model/") + leg + "/" + leg + "_Mesh");
        ASSERT_NE(m, nullptr);
        EXPECT_NEAR(m->get_component<MeshRenderer>()->world_bounds().min.y, 0.0f, 1e-4f) << leg;
    }
}

TEST_F(DogPrefab, ACopyBitesWithItsOwnBite) {
    GameObject& d = build_dog(*engine.active_scene(), std::make_shared<Material>("Dog"));
    // The quaternion takes w first, so this is no rotation.
    GameObject& copy = engine.instantiate(d, {3, 0, 0}, glm::quat(1, 0, 0, 0));  // apart: not touching
    AnimalController* mine = d.get_component<AnimalController>();
    AnimalController* theirs = copy.get_component<AnimalController>();
    ASSERT_TRUE(mine->bite && theirs->bite);
    // The copied controller must point at the bite under its own root. If it still held the
    // original's, an attack by the copy would switch on the wrong dog's bite.
    EXPECT_NE(mine->bite.get(), theirs->bite.get());
    EXPECT_EQ(theirs->bite->parent(), &copy);
    EXPECT_EQ(copy.child_count(), d.child_count()) << "no second bite made for the copy";
    theirs->attack();
    // One step of 0.02 s is enough for the attack to switch the bite on, and it must still be on
    // when the step ends.
    steps(1);
    EXPECT_TRUE(theirs->bite->active_self());
    EXPECT_FALSE(mine->bite->active_self());
}

}  // namespace
}  // namespace bt::test
