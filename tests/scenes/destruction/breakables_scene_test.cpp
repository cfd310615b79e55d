// What breaks in the destruction scene as built from the shipped content: the level props that
// smash and the garden fences, each with fragments cut from its own look.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <glm/geometric.hpp>

#include "destruction_test_game.h"
#include "engine/audio/audio_source.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/destruction/CollisionHandler.h"
#include "game/destruction/Gameplay_Script_Handler.h"
#include "game/destruction/ObjectType.h"
#include "game/destruction/destruction.h"

namespace {

using bt::GameObject;

// Each test gets a fresh fixture, so it has its own engine and its own running level 1, and
// nothing broken or moved by one test reaches the next. The tests walk the scene for objects with
// a destruction component and hand each to one shared check of its fragments. That check holds
// ASSERTs: a failure there ends the check for that prop, but the calling loop goes on to the next
// one.
class BreakablesScene : public ::testing::Test {
protected:
    bt::test::DestructionTestGame game;

    void SetUp() override { game.start_level(1); }

    // Fragments: hidden, each a body of its own with a collider, drawn in one of the look's
    // materials and lying inside the look (grown by `slack`): pieces of this prop.
    static void expect_pieces_of_its_look(const destruction& d, float slack) {
        GameObject& prop = d.game_object();
        GameObject& look = *prop.child(0);
        std::set<const bt::Material*> paints;
        bt::Bounds whole;
        for (const auto& part : look.children()) {
            auto* r = part->get_component<bt::MeshRenderer>();
            ASSERT_NE(r, nullptr);
            paints.insert(r->material.get());
            whole.encapsulate(r->world_bounds());
        }
        // The length is settled before the loop below indexes HidingObjs by child number. The
        // order must match as well: entry i has to be the look's child i.
        ASSERT_EQ(d.HidingObjs.size(), look.child_count()) << "the whole look goes at the break";
        for (std::size_t i = 0; i < look.child_count(); ++i) EXPECT_EQ(d.HidingObjs[i].get(), look.child(i));

        ASSERT_GE(d.Chunks.size(), 2u);
        for (const auto& chunk : d.Chunks) {
            ASSERT_TRUE(chunk);
            EXPECT_FALSE(chunk->active_self());
            EXPECT_TRUE(chunk->is_descendant_of(prop));
            auto* body = chunk->get_component<bt::Rigidbody>();
            ASSERT_NE(body, nullptr);
            EXPECT_FALSE(body->is_kinematic());
            // The chunk is inactive, as checked above, so the search is told to take in inactive
            // objects; without that flag it could come back empty for a sound chunk.
            auto* piece = chunk->get_component_in_children<bt::MeshRenderer>(true);
            ASSERT_NE(piece, nullptr);
            EXPECT_NE(chunk->get_component_in_children<bt::BoxCollider>(true), nullptr);
            EXPECT_TRUE(paints.count(piece->material.get())) << chunk->name() << " is not in the prop's paint";
            const bt::Bounds b = piece->world_bounds();
            // Compared axis by axis in world space. With a slack of 0.02, a look that spans -0.5
            // to 0.5 on x may have a piece that spans -0.52 to 0.52.
            EXPECT_TRUE(glm::all(glm::greaterThanEqual(b.min, whole.min - slack)) &&
                        glm::all(glm::lessThanEqual(b.max, whole.max + slack)))
                << chunk->name() << " lies outside the look";
            // The break pushes it along its back: up, and away from the prop's middle.
            const glm::vec3 back = -chunk->transform().forward();
            // For a direction of length 1, a height of 0.3 is about 17 degrees above the
            // horizontal.
            EXPECT_GT(back.y, 0.3f) << chunk->name();
            // Height is dropped so that only the sideways direction counts. A piece within 0.15 m
            // of the middle has no clear outward side, so it is let off; for the others a dot
            // product above 0.5 means less than 60 degrees off straight outwards.
            glm::vec3 off = b.center() - whole.center();
            off.y = 0;
            if (glm::length(off) > 0.15f) {
                EXPECT_GT(glm::dot(glm::normalize(glm::vec3(back.x, 0, back.z)), glm::normalize(off)), 0.5f)
                    << chunk->name() << " would fly inwards";
            }
        }
        ASSERT_TRUE(d.FX);
        EXPECT_FALSE(d.FX->active_self());
        EXPECT_NE(d.FX->get_component<bt::ParticleSystem>(), nullptr);
        ASSERT_TRUE(d.Coin);
        EXPECT_FALSE(d.Coin->active_self());
        auto* sound = prop.get_component<bt::AudioSource>();
        ASSERT_NE(sound, nullptr);
        EXPECT_TRUE(sound->clip);
        EXPECT_FALSE(d.AutoDestroy) << "nothing in the town breaks on its own";
        EXPECT_TRUE(d.DestroyAftertime);
    }
};

TEST_F(BreakablesScene, SmashingPropsBreakIntoPiecesAtFirstBump) {
    // No dialog has been confirmed yet, so the dog may still be inactive; the flag lets the search
    // find it anyway.
    auto* dog = game.engine().find_object_of_type<CollisionHandler>(true);
    ASSERT_NE(dog, nullptr);
    const int damage = dog->Damage;
    Gameplay_Script_Handler& gsh = *Gameplay_Script_Handler::gsh;
    std::set<Task_Type> breaking, kept;
    // Slot 0 of the table is empty and must not be dereferenced, so the walk starts at level 1.
    for (std::size_t n = 1; n < gsh.totalLevels_mode2.size(); ++n) {
        GameObject& props = *gsh.totalLevels_mode2[n]->child(0);
        for (const auto& prop : props.children()) {
            SCOPED_TRACE("level " + std::to_string(n) + " " + prop->name());
            const Task_Type type = prop->get_component<ObjectType>()->task_Type;
            auto* d = prop->get_component<destruction>();
            (d ? breaking : kept).insert(type);
            // The kind has been noted by now, in one set or the other. A kind lands in both when
            // some of its props have the component and some do not, which the last loop of this
            // test rejects for the kinds it lists.
            if (!d) continue;
            // Its first child is hidden half a second after the dog's first paying hit, so that
            // hit must be the one that breaks it.
            EXPECT_LE(d->Health, damage);
            // The solid box lies inside the hit handler's trigger: no touch goes uncounted.
            const auto boxes = prop->get_components<bt::BoxCollider>();
            // The boxes are told apart by their order on the prop, trigger first and solid second,
            // so adding a collider or swapping the two breaks this test.
            ASSERT_EQ(boxes.size(), 2u);
            const bt::BoxCollider& trigger = *boxes[0];
            const bt::BoxCollider& solid = *boxes[1];
            ASSERT_TRUE(trigger.is_trigger);
            ASSERT_FALSE(solid.is_trigger);
            // Center plus or minus half the size gives the corners. Both boxes sit on the same
            // object, so their local values compare directly; the 1e-4 only absorbs rounding.
            EXPECT_TRUE(glm::all(glm::greaterThanEqual(solid.center - solid.size * 0.5f,
                                                       trigger.center - trigger.size * 0.5f - 1e-4f)) &&
                        glm::all(glm::lessThanEqual(solid.center + solid.size * 0.5f,
                                                    trigger.center + trigger.size * 0.5f + 1e-4f)));
            expect_pieces_of_its_look(*d, 0.02f);
        }
    }
    // One breaking prop of a kind, in whichever level, is enough here. The kinds in the loop after
    // this must also have no breaking prop in the whole table.
    for (Task_Type t : {Task_Type::Break_Boxes, Task_Type::Break_Crates, Task_Type::Break_Barrels,
                        Task_Type::Break_Statues, Task_Type::Break_Vase, Task_Type::Break_plates})
        EXPECT_TRUE(breaking.count(t)) << task_type_name(t) << " should smash";
    for (Task_Type t :
         {Task_Type::Scare_Hit_kids, Task_Type::Collect_Coins, Task_Type::Hit_Ball, Task_Type::Hit_Pumpkin})
        EXPECT_TRUE(kept.count(t) && !breaking.count(t)) << task_type_name(t) << " is hit, not broken";
}

TEST_F(BreakablesScene, FencesTakeThreeBumpsOrATapAndStandClear) {
    GameObject* gardens = game.engine().find_path("/Gardens");
    ASSERT_NE(gardens, nullptr);
    auto fences = gardens->get_components_in_children<destruction>(true);
    // An exact count: adding or removing a garden fence means changing this number.
    ASSERT_EQ(fences.size(), 16u);
    for (destruction* d : fences) {
        SCOPED_TRACE(d->game_object().name());
        EXPECT_EQ(d->Health, 100);
        EXPECT_TRUE(d->BreakByClick);
        EXPECT_NE(d->game_object().get_component<bt::Rigidbody>(), nullptr);
        expect_pieces_of_its_look(*d, 0.02f);
        const glm::vec3 at = d->transform().position();
        // The larger of the two distances is taken, so the limit is a square, not a circle: a
        // fence at x 19, z -19 passes, one at x 21, z 0 does not.
        EXPECT_LT(std::max(std::abs(at.x), std::abs(at.z)), 20.0f) << "on the plaza";
        // The gardens stand outside the level entries, so the same fences are there whichever
        // level is played and must keep clear of the things in each. Content positions are
        // relative to an entry that is raised but not shifted sideways, so x and z can be compared
        // with world positions as they are.
        for (const bt::LevelContent& l : game.content().levels) {
            for (const bt::PropContent& p : l.props)
                EXPECT_GT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(p.position.x, p.position.z)), 3.0f)
                    << "level " << l.number;
            for (const glm::vec3& spot : {l.start_position, l.finish_position})
                EXPECT_GT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(spot.x, spot.z)), 3.0f);
        }
    }
}

}  // namespace
