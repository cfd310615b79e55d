// Patrol on a flat, baked floor: the decision table with its strict comparisons, the waypoint
// loop, idle-only characters, the kill with its single report and reward, Death() and the
// partners that may be missing.
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/nav/nav_mesh_agent.h"
#include "fights_fixture.h"
#include "game/actors/GunScript.h"
#include "game/actors/Patrol.h"

namespace fights_test {
namespace {

using State = Patrol::State;

// Tests assign `extra` before start(), so the hunters are in the scene when the floor is baked and
// the first step runs.
class PatrolTest : public FightsTest {
protected:
    // A hunter at `at`: agent, animator, kinematic body with a box (so the bake leaves it out),
    // its marker and body as children. Distances: chase under 10, lose over 20, reach 3.
    static bt::GameObject& hunter(bt::Scene& s, const char* name, glm::vec3 at, bt::GameObject* parent = nullptr) {
        // With a parent the path changes: a hunter under "Squad" is found as "/Squad/Hunter",
        // which patrol() then has to be given.
        bt::GameObject& o = parent ? parent->create_child(name) : s.create_object(name);
        o.transform().set_position(at);
        o.add_component<bt::NavMeshAgent>();
        o.add_component<bt::Animator>();
        o.add_component<bt::Rigidbody>().set_kinematic(true);
        o.add_component<bt::BoxCollider>().size = {0.6f, 1.8f, 0.6f};
        o.add_component<AnimalType>().Animtype = Animals::Human;
        auto& p = o.add_component<Patrol>();
        p.StartChaseDistance = 10;
        p.LoseDistance = 20;
        p.AttackRange = 3;
        // WalkSpeed 3 differs from the 2.5 patrol pace and the chase speed of 5 the tests expect,
        // so reading the agent's speed tells which of the three was applied last.
        p.WalkSpeed = 3;
        p.map = &o.create_child("Map");
        p.EnemyMesh = &o.create_child("Mesh");
        return o;
    }

    // Both lookups dereference the component directly, so the path must name an object that still
    // carries it. After Death() and one step the Patrol is gone and this must not be called for
    // that hunter.
    Patrol& patrol(std::string_view path = "/Hunter") { return *find(path).get_component<Patrol>(); }
    bt::NavMeshAgent& agent(std::string_view path = "/Hunter") { return *find(path).get_component<bt::NavMeshAgent>(); }
    // Starts at 5 and drops by one per kill without stopping at zero: one kill reads 4, eight
    // kills read -3.
    int32_t humans_left() { return left(Animals::Human); }
};

// One hunter serves every row: it is put back at the origin, given a state and a dog position,
// stepped once and compared. A row therefore shows a single decision, not where the hunter would
// settle.
TEST_F(PatrolTest, DecidesOnceAStepWithStrictComparisons) {
    extra = [](bt::Scene& s) { hunter(s, "Hunter", {0, 0, 0}); };
    start();
    Patrol& p = patrol();
    bt::NavMeshAgent& a = agent();
    EXPECT_FALSE(a.auto_braking);
    // The agent's stopping distance is taken from AttackRange, which is why the table treats 3 as
    // the edge between chasing and attacking.
    EXPECT_FLOAT_EQ(a.stopping_distance, 3.0f);
    EXPECT_FLOAT_EQ(a.speed, 2.5f) << "no waypoints: at its goal at once, so at patrol pace";

    struct Case {
        State from;
        float d;         // along x from the hunter
        float up;        // the dog this far above the hunter (off the mesh when large)
        bool grounded;
        State to;
    };
    // The limits leave bands where the state depends on where the hunter came from. At 3.5 an
    // attacker stays in Attack, since it leaves only beyond 3 + 1 = 4, while a chaser attacks only
    // below 3. Between 10 and 20 a chaser keeps chasing and a patroller keeps patrolling. The Idle
    // row at 2.0 ends in Run, not Chase or Attack, because a step makes one transition.
    const Case cases[] = {
        {State::Chase, 20.0f, 0, true, State::Chase},    // exactly LoseDistance: still chasing
        {State::Chase, 20.5f, 0, true, State::Run},
        {State::Chase, 3.0f, 0, true, State::Chase},     // exactly the stopping distance: no change
        {State::Chase, 2.9f, 0, true, State::Attack},
        {State::Chase, 8.0f, 0, false, State::Chase},    // a path is found
        {State::Chase, 8.0f, 15, true, State::Chase},    // no path, but on the ground
        {State::Chase, 8.0f, 15, false, State::Attack},  // no path, on a roof: attack from here
        {State::Run, 10.0f, 0, true, State::Run},        // exactly StartChaseDistance: no chase
        {State::Run, 9.9f, 0, true, State::Chase},
        {State::Attack, 4.0f, 0, true, State::Attack},   // exactly AttackRange + 1: stays
        {State::Attack, 3.5f, 0, true, State::Attack},   // inside the band
        {State::Attack, 2.0f, 0, true, State::Attack},   // a melee character just swings
        {State::Attack, 4.1f, 0, true, State::Chase},
        {State::Idle, 2.0f, 0, true, State::Run},
        {State::walk, 2.0f, 0, true, State::walk},       // states without decisions
        {State::Retrieve, 30.0f, 0, true, State::Retrieve},
    };
    for (const Case& c : cases) {
        // The previous row's step may have moved the agent. Rows that sit exactly on a limit, such
        // as 20.0, only mean something if the hunter is back at exactly x = 0 and z = 0.
        ASSERT_TRUE(a.warp({0, 0, 0}));
        const glm::vec3 at = p.transform().position();
        ASSERT_EQ(at.x, 0.0f);
        ASSERT_EQ(at.z, 0.0f);
        // Placed relative to the hunter's real position, so whatever height the mesh gives it does
        // not lengthen the distance under test.
        dog().transform().set_position(at + glm::vec3(c.d, c.up, 0));
        // Rewritten for each row along with the state, because the same Patrol carries both over
        // from the row before.
        p.isGrounded = c.grounded;
        p.AIState = c.from;
        steps(1);
        EXPECT_EQ(static_cast<int>(p.AIState), static_cast<int>(c.to)) << "from " << static_cast<int>(c.from) << " at " << c.d << " up " << c.up
                                   << (c.grounded ? " grounded" : " on a roof");
    }
}

// The three moves build on each other: Run to Chase at 9, Chase to Attack at 2, Attack to Chase at
// 6. Each ASSERT on the state guards the animation and speed checks after it, which would mean
// nothing in another state.
TEST_F(PatrolTest, AnimationAndSpeedFollowTheTransitions) {
    extra = [](bt::Scene& s) { hunter(s, "Hunter", {0, 0, 0}); };
    start();
    Patrol& p = patrol();
    bt::NavMeshAgent& a = agent();
    bt::Animator& anim = *p.Anim;
    // ASSERT_TRUE returns from the lambda only, not from the test, so the lambda has to return
    // void.
    auto place_dog = [&](float d) {
        ASSERT_TRUE(a.warp({0, 0, 0}));
        dog().transform().set_position(p.transform().position() + glm::vec3(d, 0, 0));
        steps(1);
    };

    // Forced to Run so that 9, just under StartChaseDistance, begins a fresh chase, the case that
    // sets ChaseSpeed.
    p.AIState = State::Run;
    place_dog(9);
    ASSERT_EQ(p.AIState, State::Chase);
    EXPECT_FLOAT_EQ(a.speed, 5.0f) << "ChaseSpeed when a chase starts from patrol";
    EXPECT_TRUE(anim.get_bool("Run"));
    EXPECT_FALSE(anim.get_bool("Walk"));

    place_dog(2);
    ASSERT_EQ(p.AIState, State::Attack);
    EXPECT_TRUE(anim.get_bool("Shoot"));
    EXPECT_FALSE(anim.get_bool("Run"));

    // 4 matches none of the walk, patrol and chase speeds, so finding it unchanged later proves
    // the transition wrote no speed at all. Reload is switched on for the same reason: its
    // clearing has to be visible.
    a.speed = 4;
    anim.set_bool("Reload", true);
    // 6 lies beyond AttackRange + 1 = 4, so the attack is given up, and within LoseDistance, so
    // the chase goes on.
    place_dog(6);
    ASSERT_EQ(p.AIState, State::Chase);
    EXPECT_FALSE(anim.get_bool("Shoot"));
    EXPECT_FALSE(anim.get_bool("Reload"));
    EXPECT_TRUE(anim.get_bool("Run"));
    EXPECT_FLOAT_EQ(a.speed, 4.0f) << "a chase resumed from an attack keeps its speed";
    EXPECT_LT(glm::distance(a.destination(), dog().transform().position()), 0.5f) << "the chase heads for the dog";
}

TEST_F(PatrolTest, WalksItsWaypointsInOrderAndSlowsToPatrolPace) {
    extra = [](bt::Scene& s) {
        bt::GameObject& h = hunter(s, "Hunter", {-20, 0, 0});
        auto& p = *h.get_component<Patrol>();
        // Each leg is longer than the stopping distance of 3: 5 from the start to the first spot,
        // 5 and 5 between the spots, and about 7.1 from the last back to the first.
        const glm::vec3 spots[] = {{-20, 0, 5}, {-15, 0, 5}, {-15, 0, 0}};
        for (int i = 0; i < 3; ++i) {
            bt::GameObject& w = s.create_object("Waypoint" + std::to_string(i));
            w.transform().set_position(spots[i]);
            p.points.emplace_back(&w);
        }
    };
    start();  // the dog is 36 m away: the first step gives up the chase
    Patrol& p = patrol();
    bt::NavMeshAgent& a = agent();
    EXPECT_EQ(p.AIState, State::Run);
    EXPECT_FLOAT_EQ(a.speed, 3.0f) << "still WalkSpeed on the way to the first waypoint";

    std::vector<int> headed;  // the waypoint each new destination is nearest to
    // Compares x and z only, so a destination at mesh height still matches a waypoint placed at y
    // = 0.
    auto nearest = [&](glm::vec3 at) {
        int best = -1;
        float best_d = 1e9f;
        for (int i = 0; i < 3; ++i) {
            const glm::vec3 w = p.points[static_cast<std::size_t>(i)]->transform().position();
            const float d = glm::distance(glm::vec2(at.x, at.z), glm::vec2(w.x, w.z));
            if (d < best_d) best = i, best_d = d;
        }
        return best;
    };
    // -1 equals no waypoint index, so the first destination is recorded before any step runs. The
    // 500-step limit makes a stuck hunter end in a mismatch below instead of an endless loop.
    int32_t last = -1;
    for (int i = 0; i < 10 * 50 && headed.size() < 5; ++i) {
        if (p.destPoint != last) {
            last = p.destPoint;
            // destPoint only signals that something changed. What is recorded comes from the
            // agent's actual destination, so an index that moves without the agent following would
            // show up.
            headed.push_back(nearest(a.destination()));
            // A second entry means the first waypoint has been reached, the moment the speed falls
            // from 3 to 2.5.
            if (headed.size() == 2) {
                EXPECT_FLOAT_EQ(a.speed, 2.5f) << "the patrol pace once a waypoint is reached";
                EXPECT_TRUE(p.Anim->get_bool("Walk"));
                EXPECT_FALSE(p.Anim->get_bool("Run"));
            }
        }
        steps(1);
    }
    // The 0 after 2 shows the route wrapping round to its start, and the final 1 that it carries
    // on in order.
    EXPECT_EQ(headed, (std::vector<int>{0, 1, 2, 0, 1}));
}

// The dog stands 1 m away, inside every distance limit, for two seconds. An ordinary idle hunter
// leaves Idle in its first step, as the decision table shows, so staying put here is the work of
// isIdleOnly.
TEST_F(PatrolTest, AnIdleOnlyShooterNeverMovesOrShootsButCanBeKilled) {
    extra = [](bt::Scene& s) {
        bt::GameObject& h = hunter(s, "Hunter", {0, 0, 0});
        auto& p = *h.get_component<Patrol>();
        p.isIdleOnly = true;
        p.enemytype = Patrol::EnemyType::Range;
        h.add_component<GunScript>();
    };
    start();
    Patrol& p = patrol();
    const glm::vec3 at = p.transform().position();
    dog().transform().set_position(at + glm::vec3(1, 0, 0));
    seconds(2);
    EXPECT_EQ(p.AIState, State::Idle);
    EXPECT_EQ(p.transform().position(), at);
    EXPECT_EQ(find("/Hunter").get_component<GunScript>()->fireCount, 0);

    p.OnHit(at, 100);
    EXPECT_TRUE(p.isDead);
    EXPECT_EQ(humans_left(), 4);
}

TEST_F(PatrolTest, KillCountsOnceDropsATurnedRewardRemovesHunter) {
    extra = [](bt::Scene& s) {
        bt::GameObject& h = hunter(s, "Hunter", {4, 0, 4});
        // Turned by 40 degrees so the reward's heading can be told from a default one: the
        // expected 70 is 30 more than the hunter's own.
        h.transform().set_rotation(bt::Transform::from_euler({0, 40, 0}));
    };
    start();
    Patrol& p = patrol();
    // A Ref reads empty once its object is destroyed, which is how the removal is seen. `p` is a
    // plain reference and may be read only while `body` is still set.
    bt::Ref<bt::GameObject> body(&find("/Hunter"));
    // Shown beforehand, like the Shoot flag below, so the kill has something to undo and the
    // checks cannot pass by default.
    hud().Shooter_Health->set_active(true);
    p.Anim->set_bool("Shoot", true);
    const glm::vec3 at = p.transform().position();
    const State before = p.AIState;

    p.OnHit(glm::vec3(0), 100);
    p.OnHit(glm::vec3(0), 100);  // the dead ignore further hits
    EXPECT_TRUE(p.isDead);
    EXPECT_EQ(p.health, 0);
    EXPECT_EQ(counted(), 1);
    EXPECT_EQ(humans_left(), 4);
    EXPECT_FALSE(p.map->active_self());
    EXPECT_FALSE(body->get_component<bt::BoxCollider>()->enabled());
    EXPECT_FALSE(hud().Shooter_Health->active_self());
    EXPECT_FALSE(p.Anim->get_bool("Shoot"));
    EXPECT_TRUE(p.Anim->get_bool("Die"));

    ASSERT_EQ(rewards(), 1);
    bt::GameObject& reward = *first_reward();
    EXPECT_TRUE(reward.active_self()) << "the copy of a hidden template is shown";
    EXPECT_LT(glm::distance(reward.transform().position(), at), 1e-4f);
    EXPECT_NEAR(reward.transform().euler_angles().y, 70.0f, 1e-3f);

    // 4.9 and then 0.2 more seconds bracket the five-second removal: still there at 4.9, gone by
    // 5.1.
    seconds(4.9);
    ASSERT_TRUE(body);
    EXPECT_EQ(p.AIState, before) << "the dead decide nothing";
    seconds(0.2);
    EXPECT_FALSE(body) << "removed five seconds after the kill";
    EXPECT_EQ(rewards(), 1);
}

TEST_F(PatrolTest, StandsStillWithoutQuestManagerAndDiesWithoutHud) {
    extra = [](bt::Scene& s) { hunter(s, "Hunter", {0, 0, 0}); };
    start();
    Patrol& p = patrol();
    const glm::vec3 at = p.transform().position();
    // The step after the destroy lets it take effect before the dog comes within 5 m, well inside
    // StartChaseDistance. Standing still is then due to the missing manager, not to distance.
    bt::destroy(find("/Quests"));
    steps(1);
    dog().transform().set_position(at + glm::vec3(5, 0, 0));
    seconds(2);
    EXPECT_FALSE(QuestManager::instance) << "the destroyed manager reads empty";
    EXPECT_EQ(p.transform().position(), at);

    // The reward list lives on the HUD, so without it the kill still goes through but drops
    // nothing.
    bt::destroy(find("/Hud"));
    steps(1);
    p.OnHit(at, 100);
    EXPECT_TRUE(p.isDead);
    EXPECT_EQ(rewards(), 0);
}

TEST_F(PatrolTest, ARewardListTooShortDropsOnlyWhatItHolds) {
    extra = [](bt::Scene& s) {
        // Spaced 2 m apart, so the 0.6 m wide boxes do not overlap. The temporary name string
        // lives until the hunter() call ends.
        for (int i = 0; i < 8; ++i) hunter(s, ("Hunter" + std::to_string(i)).c_str(), {2.0f * i, 0, 10});
    };
    start();
    // Only entry 0 is left. The test does not assume which kill picks which entry, just that drops
    // and refusals add up to the eight kills.
    hud().RewardOnDeath.resize(1);
    for (int i = 0; i < 8; ++i) patrol("/Hunter" + std::to_string(i)).OnHitHere(100);
    int refused = 0;
    for (const auto& l : bt::Log::captured()) refused += l.find("RewardOnDeath has no entry 1") != std::string::npos;
    EXPECT_EQ(count_roots("RewardA") + refused, 8) << "every kill drops entry 0 or says entry 1 is missing";
    EXPECT_EQ(count_roots("RewardB"), 0);
    // At least one kill has to pick the missing entry, or the out-of-range path was never
    // exercised.
    EXPECT_GT(refused, 0);
    EXPECT_EQ(humans_left(), -3);
}

// Covers both outcomes of Death(): a hunter with a parent and an effect, whose whole parent is
// removed, and a loner with neither, who stays in the scene without its Patrol.
TEST_F(PatrolTest, DeathLeavesItsEffectAndRemovesTheSquad) {
    extra = [](bt::Scene& s) {
        bt::GameObject& smoke = s.create_object("Smoke");
        smoke.set_active(false);
        bt::GameObject& squad = s.create_object("Squad");
        bt::GameObject& h = hunter(s, "Hunter", {3, 0, 3}, &squad);
        h.get_component<Patrol>()->DeathAnimation = &smoke;
        hunter(s, "Loner", {-3, 0, 3});
    };
    start();
    bt::Ref<bt::GameObject> squad(&find("/Squad"));
    Patrol& p = patrol("/Squad/Hunter");
    p.Death();
    // Checked before any step, since hiding the mesh and showing the effect happen inside Death()
    // itself. After the next step `p` refers to a removed component and must not be used.
    EXPECT_FALSE(p.EnemyMesh->active_self());
    EXPECT_EQ(count_roots("Smoke"), 2) << "the template and its shown copy";
    steps(1);
    EXPECT_EQ(find("/Squad/Hunter").get_component<Patrol>(), nullptr) << "the behaviour goes at once";
    // By now both the parent and the shown smoke copy have gone; the one Smoke left is the hidden
    // template.
    seconds(2.1);
    EXPECT_FALSE(squad);
    EXPECT_EQ(count_roots("Smoke"), 1);

    Patrol& loner = patrol("/Loner");
    loner.Death();
    // Read straight after Death() for the same reason: the step that follows removes the Patrol
    // behind `loner`.
    EXPECT_EQ(loner.Anim->current_state(), "Death") << "no death effect: the death pose";
    seconds(2.1);
    EXPECT_NE(engine.find_path("/Loner"), nullptr) << "a character without a parent stays";
    EXPECT_EQ(find("/Loner").get_component<Patrol>(), nullptr);
}

}  // namespace
}  // namespace fights_test
