// The levels' checkpoint chains as the destruction scene builds them from the shipped content:
// their place in the level table, how the rings hand over, and that every ring and trail
// stands on open, walkable ground.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "destruction_test_game.h"
#include "engine/nav/nav_mesh_service.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/render/bounds.h"
#include "game/destruction/CheckpointRing.h"
#include "game/destruction/Gameplay_Script_Handler.h"
#include "game/destruction/LevelStepHook.h"
#include "game/destruction/LevelTaskHandler.h"
#include "game/destruction/Level_Model_Destruction.h"
#include "scenes/prefabs/checkpoint_ring.h"

namespace {

using bt::GameObject;

// Starting a level is left to the tests that need one; gsh() may be called only after that. The
// far-trail test uses nothing but the engine and builds its own rings.
class LevelStepsScene : public ::testing::Test {
protected:
    bt::test::DestructionTestGame game;
    Gameplay_Script_Handler& gsh() { return *Gameplay_Script_Handler::gsh; }
};

// Goes through each level's chain in the table and checks every ring against its content and
// against its neighbours, so a broken link shows at the ring that holds it.
TEST_F(LevelStepsScene, ChainsLeadRingByRingToTheCompletionTrigger) {
    game.start_level(1);
    EXPECT_EQ(gsh().stepObjectives, game.content().step_objectives);
    ASSERT_TRUE(gsh().secObjective_dailoug);
    EXPECT_FALSE(gsh().secObjective_dailoug->active_self());
    ASSERT_NE(gsh().secObjective_dailoug->child(0)->get_component<bt::Text>(), nullptr)
        << "its text on its first child";

    for (const bt::LevelContent& l : game.content().levels) {
        SCOPED_TRACE("level " + std::to_string(l.number));
        GameObject& entry = *gsh().totalLevels_mode2[static_cast<std::size_t>(l.number)];
        EXPECT_EQ(entry.get_component<Level_Model_Destruction>()->secObjective_mode2, l.secondary_objectives);
        GameObject* group = entry.find_child("Checkpoints");
        // Once this holds, a missing group can only mean a level without checkpoints, so skipping
        // it further down hides nothing.
        ASSERT_EQ(group != nullptr, !l.checkpoints.empty());
        EXPECT_EQ(entry.child(entry.child_count() - 1)->name(), "Level_Complete_Trigger") << "still the last child";
        if (!group) continue;

        // The rings are gathered first because each is compared with the one after it and the one
        // before it. A name that is not found leaves a null, which is caught when the loop reaches
        // that ring.
        std::vector<GameObject*> rings;
        for (std::size_t i = 0; i < l.checkpoints.size(); ++i)
            rings.push_back(group->find_child("Ring_" + std::to_string(i)));
        for (std::size_t i = 0; i < rings.size(); ++i) {
            SCOPED_TRACE("ring " + std::to_string(i));
            ASSERT_NE(rings[i], nullptr);
            GameObject& ring = *rings[i];
            EXPECT_EQ(ring.active_self(), i == 0) << "only the first ring shows at the start";
            const bt::CheckpointContent& c = l.checkpoints[i];
            EXPECT_LT(glm::distance(ring.transform().position(), c.position + glm::vec3(0, 0.6f, 0)), 1e-3f);

            // The hook comes before the checkpoint, or the checkpoint's switch-off would hide it.
            const auto& components = ring.components();
            // Gives the component's position on the ring, or the component count when it is
            // absent. Both components are asserted to exist before their positions are compared.
            auto index_of = [&](const bt::Component* x) {
                for (std::size_t k = 0; k < components.size(); ++k)
                    if (components[k].get() == x) return k;
                return components.size();
            };
            auto* hook = ring.get_component<LevelStepHook>();
            auto* checkpoint = ring.get_component<LevelTaskHandler>();
            ASSERT_TRUE(hook && checkpoint);
            EXPECT_LT(index_of(hook), index_of(checkpoint));
            EXPECT_EQ(hook->showSecondaryObjective, c.shows_secondary);
            EXPECT_EQ(hook->taskNumber, c.task_number);
            EXPECT_TRUE(ring.get_component<bt::BoxCollider>()->is_trigger);

            // Written as i + 1 so that nothing is subtracted from an unsigned size. In a chain of
            // three, ring 2 is the last.
            const bool last = i + 1 == rings.size();
            EXPECT_EQ(checkpoint->finalSpot, last);
            EXPECT_FALSE(checkpoint->completesLevel) << "the levels are won by their tasks";
            // In a chain of three, ring 0 names ring 1, ring 1 names ring 2, and ring 2 names
            // nothing.
            EXPECT_EQ(checkpoint->spawnNextTrigger.get(), last ? nullptr : rings[i + 1]);
            // The effect a ring switches on for its successor's benefit of cleanup: every ring but
            // the last has one, and it starts hidden.
            GameObject* burst = checkpoint->NextobjEnable.get();
            EXPECT_EQ(burst != nullptr, !last);
            if (burst) {
                EXPECT_FALSE(burst->active_self());
                EXPECT_NE(burst->get_component<bt::ParticleSystem>(), nullptr);
            }
            // A ring switches off the burst of the ring before it, so ring 1 must point at the
            // very object that ring 0 enables. The first ring has nothing to switch off.
            if (i > 0)
                EXPECT_EQ(checkpoint->PreviousDisable.get(),
                          rings[i - 1]->get_component<LevelTaskHandler>()->NextobjEnable.get());
            else
                EXPECT_FALSE(checkpoint->PreviousDisable);
            auto* look = ring.get_component<CheckpointRing>();
            ASSERT_NE(look, nullptr);
            EXPECT_TRUE(look->look && look->glow && look->trail);
        }
    }
}

// Collects the town's solid blocks as world boxes, then holds each ring's trigger volume against
// them and asks the navigation mesh about the ring and its dots. All levels are checked from the
// table, not just the one started.
TEST_F(LevelStepsScene, EveryRingAndTrailIsOnOpenWalkableGround) {
    game.start_level(3);
    auto* nav = game.engine().service<bt::NavMeshService>();
    ASSERT_TRUE(nav && nav->has_mesh());

    // The town's solid blocks, as boxes.
    std::vector<bt::Bounds> solids;
    std::vector<glm::vec3> corners;
    for (const auto& root : game.engine().active_scene()->roots())
        for (bt::BoxCollider* box : root->get_components_in_children<bt::BoxCollider>(true)) {
            // Triggers do not block, things that are not static may move away, and the ground is
            // what the dog walks on; none of them is an obstacle.
            if (box->is_trigger || !box->is_static() || box->game_object().name() == "Ground") continue;
            // The buffer is reused, so it is emptied first; corners left from the previous box
            // would stretch this one's bounds.
            corners.clear();
            box->world_triangles(corners);
            bt::Bounds b;
            // The result is aligned to the axes, so for a turned block it is larger than the block
            // itself. The check is strict for that reason: a ring close to such a block's corner
            // can fail without touching it.
            for (const glm::vec3& p : corners) b.encapsulate(p);
            solids.push_back(b);
        }
    // With an empty list the overlap loop below would pass without checking anything.
    ASSERT_GT(solids.size(), 40u);

    for (const bt::LevelContent& l : game.content().levels) {
        GameObject& entry = *gsh().totalLevels_mode2[static_cast<std::size_t>(l.number)];
        const glm::vec3 start = entry.child(1)->transform().position();
        for (std::size_t i = 0; i < l.checkpoints.size(); ++i) {
            SCOPED_TRACE("level " + std::to_string(l.number) + ", ring " + std::to_string(i));
            GameObject& ring = *entry.find_child("Checkpoints/Ring_" + std::to_string(i));
            const glm::vec3 at = ring.transform().position();
            const auto* volume = ring.get_component<bt::BoxCollider>();
            // The collider's center and size are used without the ring's rotation or scale, so
            // this box is right only for a ring that is neither turned nor scaled.
            const bt::Bounds space = bt::Bounds::from_center_size(at + volume->center, volume->size);
            // Two boxes overlap when they do so on all three axes. The comparison is strict, so
            // spans of 1 to 3 and 3 to 5 merely touch and pass, while 1 to 3 and 2.9 to 5 count as
            // overlapping.
            for (const bt::Bounds& s : solids)
                EXPECT_FALSE(glm::all(glm::lessThan(space.min, s.max)) && glm::all(glm::lessThan(s.min, space.max)))
                    << "the ring's volume runs into a solid block";
            bt::NavMeshPath path;
            EXPECT_TRUE(nav->calculate_path(start, at, path)) << "the dog can walk there";
            // Every dot of the trail lies on walkable ground (never across the fountain).
            GameObject& trail = *ring.find_child("Trail");
            // Also keeps the loop below from passing on a trail without dots.
            EXPECT_GT(trail.child_count(), 1u);
            for (std::size_t d = 0; d < trail.child_count(); ++d) {
                const glm::vec3 dot = trail.child(d)->transform().position();
                bt::NavMeshHit hit;
                EXPECT_TRUE(nav->sample_position(dot, 0.4f, hit) && hit.hit)
                    << "dot " << d << " at " << dot.x << ", " << dot.z;
            }
        }
    }
}

// The ring's mesh: well formed, every face turned out of the tube.
TEST(CheckpointRingMesh, TorusIsWellFormedAndFacesOutward) {
    const bt::MeshPtr torus = CheckpointRingFactory::torus(1.25f, 0.14f, 24, 8);
    EXPECT_EQ(torus->problem(), "");
    EXPECT_EQ(torus->triangle_count(), 24u * 8u * 2u);
    for (std::size_t t = 0; t < torus->triangle_count(); ++t) {
        // The cross product of two edges points to the side the triangle's winding faces. It must
        // agree with the direction from the tube's middle line to the triangle, or the face is
        // turned inwards.
        const glm::vec3 a = torus->positions[torus->indices[3 * t]], b = torus->positions[torus->indices[3 * t + 1]],
                        c = torus->positions[torus->indices[3 * t + 2]];
        const glm::vec3 middle = (a + b + c) / 3.0f;
        // The ring lies in the xy plane, so z is dropped to find the middle line. A triangle
        // centred at (1.35, 0, 0.05) has (1.25, 0, 0) as its nearest point, which makes (0.1, 0,
        // 0.05) the outward direction.
        const glm::vec3 on_line =
            glm::normalize(glm::vec3(middle.x, middle.y, 0)) * 1.25f;  // nearest point of the middle line
        ASSERT_GT(glm::dot(glm::cross(b - a, c - a), middle - on_line), 0.0f) << "triangle " << t;
    }
    // Shapes that cannot be built give an empty mesh, not a null pointer: here the tube is thicker
    // than the ring's radius, and below the ring has just 2 segments.
    EXPECT_TRUE(CheckpointRingFactory::torus(1.0f, 1.5f, 24, 8)->empty()) << "a tube wider than the ring";
    EXPECT_TRUE(CheckpointRingFactory::torus(1.0f, 0.1f, 2, 8)->empty());
}

// However far the ring stands from where the dog comes, its trail holds a bounded number of
// dots, each at a finite place between the two.
TEST_F(LevelStepsScene, ATrailToAFarRingHasBoundedDots) {
    // At 5 m, 5 - 1.2 - 2 leaves 1.8 m, room for one 1.5 m step and so 2 dots; at 100 m, 96.8 m
    // holds 64 steps and so 65 dots. At 1e7 the same sum would ask for over six million, hence the
    // cap. 3e38 is close to the largest float, and squaring it to get a length overflows to
    // infinity.
    const struct {
        float far;
        std::size_t dots;
    } cases[] = {
        {3.0f, 0},      // too near for a trail
        {5.0f, 2},      // 1.2 m clear of the start, 2 m clear of the ring, 1.5 m apart
        {100.0f, 65},
        {1e7f, CheckpointRingFactory::kMostTrailDots},
        {3e38f, CheckpointRingFactory::kMostTrailDots},
    };
    CheckpointRingFactory factory;
    GameObject& parent = game.engine().create_object("Far rings");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.far);
        const glm::vec3 from{0, 0, 0};
        GameObject& ring = factory.build(parent, "Ring", {c.far, 0, 0}, from).root;
        GameObject& trail = *ring.find_child("Trail");
        ASSERT_EQ(trail.child_count(), c.dots);
        float last = -1;
        for (std::size_t d = 0; d < trail.child_count(); ++d) {
            // A dot's position is relative to its ring, so adding the ring's distance gives its
            // place measured from the start.
            const glm::vec3 at = trail.child(d)->transform().local_position() + glm::vec3(c.far, 0, 0);
            ASSERT_TRUE(std::isfinite(at.x));
            // Strictly greater, so two dots may not fall on the same spot, even at distances where
            // neighbouring floats lie far apart. Starting from -1 lets the first dot pass anywhere
            // from the start onwards.
            EXPECT_GT(at.x, last) << "dot " << d;
            EXPECT_LE(at.x, c.far) << "dot " << d;
            last = at.x;
        }
    }
}

}  // namespace
