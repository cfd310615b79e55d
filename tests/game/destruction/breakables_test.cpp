// Breakable props: the dog's bumps, hard impacts, taps and the automatic break, what a break
// does, and that a prop breaks once (one coin) whatever breaks it first.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/taps.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/destruction/CollisionHandler.h"
#include "game/destruction/destruction.h"

namespace {

using bt::GameObject;
using bt::Ref;

constexpr double kFrame = 1.0 / 60;
const glm::vec3 kPropAt{0, 1, 0};

// The fields are filled by position where a test writes Options{false, false, false}, so their
// order matters.
struct Options {
    bool sound = true, effect = true, with_coin = true;
};

// A floating crate (gravity off, heavy, so bumps barely move it) with its intact look, two
// hidden fragments turned different ways, a hidden effect, a sound and a coin template; and a
// dog: a ball carrying the hit handler.
class Breakables : public ::testing::Test {
protected:
    bt::Engine engine;
    bt::NullAudioBackend* audio = nullptr;
    // These pointers do not own anything: the engine does. A test that lets the crate be removed
    // sets prop to null afterwards, and coins() then answers 0.
    GameObject* prop = nullptr;
    destruction* breaks = nullptr;
    GameObject* look = nullptr;
    GameObject* fx = nullptr;
    GameObject* coin = nullptr;
    std::vector<GameObject*> chunks;
    GameObject* dog = nullptr;

    void SetUp() override {
        bt::Log::set_echo(false);
        bt::Log::clear_capture();
        // A fixed seed makes the pitch draw the same on every run, so the check that it differs
        // from 1 cannot fail by chance.
        bt::Random::seed(7);
        audio = engine.add_service<bt::AudioService>().null_backend();
        engine.add_service<bt::PhysicsWorld>();
        engine.register_scene(0, "Yard", [](bt::Scene&) {});
        engine.load_scene_now(0);
    }
    void TearDown() override { bt::Log::set_echo(true); }

    // Builds a whole new set of objects on each call, so a test that calls it again first destroys
    // the old set. The batch stays open until the end because destruction is added before its
    // look, fragments, effect and coin are filled in.
    void build(const Options& o = Options{}) {
        engine.begin_batch();
        coin = &engine.create_object("Coin");
        coin->create_child("Face");
        coin->set_active(false);

        prop = &engine.create_object("Crate");
        prop->transform().set_position(kPropAt);
        // The turn lets a test tell a coin that copies the crate's rotation from one left
        // unturned.
        prop->transform().set_euler_angles({0, 30, 0});
        auto& body = prop->add_component<bt::Rigidbody>();
        body.set_mass(1000);
        body.set_use_gravity(false);
        auto& r = prop->add_component<bt::MeshRenderer>();
        r.mesh = bt::Mesh::box(glm::vec3(1));
        // The solid box is added before the trigger, and the break test relies on that order when
        // it indexes the colliders.
        prop->add_component<bt::BoxCollider>();
        auto& trigger = prop->add_component<bt::BoxCollider>();
        trigger.is_trigger = true;
        trigger.size = glm::vec3(1.2f);
        breaks = &prop->add_component<destruction>();

        look = &prop->create_child("Look");
        look->set_active(false);  // the first frame shows it
        breaks->HidingObjs.emplace_back(look);
        chunks.clear();
        for (int i = 0; i < 2; ++i) {
            GameObject& c = prop->create_child("Chunk_" + std::to_string(i));
            c.transform().set_local_position({i == 0 ? -0.25f : 0.25f, 0, 0});
            // With the crate's own 30 degrees the fragments face 120 and -60 degrees, opposite
            // ways, so a throw along one shared direction would show up.
            c.transform().set_local_euler_angles({0, i == 0 ? 90.0f : -90.0f, 0});
            auto& cb = c.add_component<bt::Rigidbody>();
            cb.set_mass(0.5f);
            cb.set_use_gravity(false);
            c.add_component<bt::BoxCollider>().size = glm::vec3(0.3f);
            c.set_active(false);
            breaks->Chunks.emplace_back(&c);
            chunks.push_back(&c);
        }
        if (o.effect) {
            fx = &prop->create_child("FX");
            fx->set_active(false);
            breaks->FX = Ref<GameObject>(fx);
        }
        if (o.sound) {
            auto& s = prop->add_component<bt::AudioSource>();
            // 2205 samples at 22050 Hz make a sound of 0.1 s. It does not play on awake, so every
            // crash counted later comes from a break.
            s.clip = bt::AudioClip::from_float("crash", std::vector<float>(2205, 0.3f), 22050, 1);
            s.play_on_awake = false;
        }
        if (o.with_coin) breaks->Coin = Ref<GameObject>(coin);

        dog = &engine.create_object("Dog");
        dog->transform().set_position({-3, 1, 0});
        auto& db = dog->add_component<bt::Rigidbody>();
        db.set_mass(20);
        db.set_use_gravity(false);
        dog->add_component<bt::SphereCollider>().radius = 0.3f;
        dog->add_component<CollisionHandler>();
        engine.end_batch();
    }

    // Adding 0.5 rounds to the nearest frame: 14.8 s is 888 frames, even if the division lands
    // just below that and plain truncation would give 887.
    void run_seconds(double s) { engine.run_frames(static_cast<int>(s / kFrame + 0.5), kFrame); }

    // The dog runs into the crate from 2 m off and is taken away again.
    void bump() {
        auto* body = dog->get_component<bt::Rigidbody>();
        body->move_to(kPropAt + glm::vec3(-2.5f, 0, 0));
        body->set_velocity({8, 0, 0});
        // At 8 m/s the dog could cover 4 m in this time, well over the 2.5 m between the centres,
        // so it surely reaches the crate.
        run_seconds(0.5);
        body->set_velocity({0, 0, 0});
        // Taking the dog far off and running three frames ends the contact, so the next bump
        // counts as a new collision.
        body->move_to({-10, 1, 0});
        engine.run_frames(3, kFrame);
    }

    // Counts only the crate's own children. The template has the same name but is a separate
    // object at the root, so it is not included.
    int coins() const {
        if (!prop) return 0;
        int n = 0;
        for (const auto& c : prop->children()) n += c->name() == "Coin";
        return n;
    }
    int log_lines(const std::string& line) const {
        int n = 0;
        for (const auto& l : bt::Log::captured()) n += l == line;
        return n;
    }
    int crashes() const {
        int n = 0;
        for (const auto& e : audio->plays()) n += e.kind == bt::AudioEvent::Kind::Play && e.clip == "crash";
        return n;
    }
};

TEST_F(Breakables, FirstFrameShowsLookTunesSoundWithoutBreaking) {
    build();
    // Must be cleared before the first step, since the first frame is when the automatic break is
    // arranged.
    breaks->AutoDestroy = false;
    engine.step(kFrame);
    EXPECT_TRUE(look->active_self());
    const float pitch = prop->get_component<bt::AudioSource>()->pitch();
    EXPECT_GE(pitch, destruction::kMinPitch);
    EXPECT_LE(pitch, destruction::kMaxPitch);
    EXPECT_NE(pitch, 1.0f) << "the seeded draw, not the source's default";
    EXPECT_FALSE(breaks->broken());
    EXPECT_FALSE(breaks->is_invoking("Crushing"));
    run_seconds(3);
    EXPECT_FALSE(breaks->broken()) << "no automatic break was asked for";
}

TEST_F(Breakables, TheDogsThirdBumpBreaksItAtDefaultHealthAndDamage) {
    build();
    breaks->AutoDestroy = false;
    engine.step(kFrame);
    // Each bump takes 34 from a health of 100: 66, then 32, then -2. Health is not held at zero,
    // and only the third bump breaks the crate.
    const int expected[] = {66, 32};
    for (int health : expected) {
        bump();
        EXPECT_EQ(breaks->Health, health);
        EXPECT_FALSE(breaks->broken());
    }
    bump();
    EXPECT_EQ(breaks->Health, -2);
    EXPECT_TRUE(breaks->broken());
    EXPECT_EQ(coins(), 1);
    bump();  // the broken crate has no collider left to bump into
    EXPECT_EQ(breaks->Health, -2);
    EXPECT_EQ(coins(), 1);
}

TEST_F(Breakables, AnythingButTheDogBreaksItOnlyAboveStrength) {
    struct Case {
        float speed;
        bool from_dog;
        bool breaks;
    };
    // The limit itself does not break the crate: 5 leaves it whole and 5.01 breaks it. From the
    // dog even 20 only costs health.
    const Case cases[] = {{4.0f, false, false}, {5.0f, false, false}, {5.01f, false, true}, {20.0f, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << (c.from_dog ? " from the dog" : " from a stone"));
        build();
        breaks->AutoDestroy = false;
        engine.step(kFrame);
        GameObject& stone = engine.create_object("Stone");
        // The hit handler is what makes an object count as the dog, so a stone carrying it is
        // treated as one.
        if (c.from_dog) stone.add_component<CollisionHandler>();
        bt::Collision hit;
        hit.game_object = Ref<GameObject>(&stone);
        // The direction has length 1 (0.36 + 0.64), so the impact speed is exactly the case's
        // figure. Calling the handler directly keeps the physics from altering it.
        hit.relative_velocity = glm::vec3(0.6f, 0, 0.8f) * c.speed;
        breaks->on_collision_enter(hit);
        EXPECT_EQ(breaks->broken(), c.breaks);
        EXPECT_EQ(breaks->Health, c.from_dog ? 66 : 100) << "only the dog's bumps damage it";
        // The whole set goes, and the step carries out the removal, before the next case builds
        // another crate in the same place.
        bt::destroy(*prop);
        bt::destroy(*dog);
        bt::destroy(*coin);
        bt::destroy(stone);
        engine.step(kFrame);
    }
}

TEST_F(Breakables, AThrownStoneBreaksItThroughThePhysics) {
    build();
    breaks->AutoDestroy = false;
    engine.step(kFrame);
    GameObject& stone = engine.create_object("Stone");
    stone.transform().set_position(kPropAt + glm::vec3(0, 0, -2));
    auto& body = stone.add_component<bt::Rigidbody>();
    body.set_use_gravity(false);
    stone.add_component<bt::SphereCollider>().radius = 0.15f;
    // 9 m/s is well above the strength of 5, and the 2 m to the crate's centre take less than a
    // quarter of a second.
    body.set_velocity({0, 0, 9});
    run_seconds(0.5);
    EXPECT_TRUE(breaks->broken());
    EXPECT_EQ(breaks->Health, 100);
}

TEST_F(Breakables, BreakDropsACoinThrowsFragmentsRemovesPropLater) {
    build();
    breaks->AutoDestroy = false;
    engine.step(kFrame);
    const glm::quat turn = prop->transform().rotation();
    breaks->Crushing();

    EXPECT_EQ(log_lines("coin instantiate"), 1);
    ASSERT_EQ(coins(), 1);
    // The coin is attached last, so it is the crate's final child.
    GameObject& copy = *prop->child(prop->child_count() - 1);
    EXPECT_TRUE(copy.active_in_hierarchy());
    EXPECT_LT(glm::length(copy.transform().position() - (kPropAt + glm::vec3(0, destruction::kCoinLift, 0))), 1e-4f);
    // The absolute value is needed because a quaternion and its negative are the same rotation. An
    // unturned coin would give cos 15°, about 0.966, and fail.
    EXPECT_GT(std::abs(glm::dot(copy.transform().rotation(), turn)), 0.9999f);
    EXPECT_FALSE(coin->active_self()) << "the template stays hidden";

    EXPECT_FALSE(look->active_self());
    EXPECT_TRUE(fx->active_self());
    EXPECT_EQ(crashes(), 1);
    EXPECT_FALSE(prop->get_component<bt::MeshRenderer>()->enabled());
    const auto boxes = prop->get_components<bt::BoxCollider>();
    EXPECT_FALSE(boxes[0]->enabled()) << "the solid box";
    EXPECT_TRUE(boxes[1]->enabled()) << "the trigger is the hit handler's";
    EXPECT_TRUE(prop->get_component<bt::Rigidbody>()->is_kinematic());

    // Each fragment flies backwards along its own axis, at F * dt / m, and spins.
    std::vector<glm::vec3> backs;
    // The directions are taken before the step, because the fragments start to spin once it runs.
    for (GameObject* c : chunks) {
        EXPECT_TRUE(c->active_self());
        backs.push_back(-c->transform().forward());
    }
    engine.step(kFrame);
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        auto* body = chunks[i]->get_component<bt::Rigidbody>();
        const glm::vec3 v = body->velocity();
        // A force of 200 over one 0.02 s physics step on a mass of 0.5 gives 8 m/s.
        EXPECT_NEAR(glm::length(v), 200 * 0.02f / 0.5f, 0.1f);
        EXPECT_GT(glm::dot(glm::normalize(v), backs[i]), 0.999f);
        EXPECT_GT(glm::length(body->angular_velocity()), 0.0f);
    }

    // The Ref turns false when the object is removed, which the raw pointer cannot show. The two
    // waits end about 14.8 s and 15.1 s after the break, on either side of the 15 s limit.
    Ref<GameObject> crate(prop);
    run_seconds(14.8);
    EXPECT_TRUE(crate);
    run_seconds(0.3);
    EXPECT_FALSE(crate) << "removed 15 s after the break, with its fragments and coin";
    prop = nullptr;
}

TEST_F(Breakables, WithoutSoundEffectOrCoinItStillBreaks) {
    build(Options{false, false, false});
    breaks->AutoDestroy = false;
    engine.step(kFrame);
    breaks->Crushing();
    EXPECT_TRUE(breaks->broken());
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(crashes(), 0);
    EXPECT_TRUE(chunks[0]->active_self());
    // The line is logged even when there is no coin to copy, so it does not prove that one was
    // made.
    EXPECT_EQ(log_lines("coin instantiate"), 1);
}

TEST_F(Breakables, TapsBreakItOnceAndOnlyWhenAsked) {
    build();
    breaks->AutoDestroy = false;
    engine.step(kFrame);
    // The crate receives the tap even with the option off; it just does not act on it.
    EXPECT_EQ(bt::tap_object(*prop), 1);
    EXPECT_FALSE(breaks->broken()) << "BreakByClick is off";

    breaks->BreakByClick = true;
    bt::tap_object(*prop);
    EXPECT_TRUE(breaks->broken());
    EXPECT_FALSE(breaks->BreakByClick);
    breaks->BreakByClick = true;  // set again: the broken prop still breaks no more
    bt::tap_object(*prop);
    // A tap clears the flag even on a broken crate, while the coin and crash counts stay at one.
    EXPECT_FALSE(breaks->BreakByClick);
    EXPECT_EQ(coins(), 1);
    EXPECT_EQ(crashes(), 1);
}

TEST_F(Breakables, BreaksByItselfTwoScaledSecondsAfterFirstFrame) {
    build();
    engine.step(kFrame);  // the first frame arranges the break
    // 1.9 s falls short of the 2 s wait. The 5 s at time scale 0 add nothing, and the last 0.2 s
    // bring the total to 2.1.
    run_seconds(1.9);
    EXPECT_FALSE(breaks->broken());
    engine.time().set_time_scale(0);
    run_seconds(5);
    EXPECT_FALSE(breaks->broken()) << "paused, the wait stands still";
    engine.time().set_time_scale(1);
    run_seconds(0.2);
    EXPECT_TRUE(breaks->broken());
    EXPECT_EQ(coins(), 1);

    Ref<GameObject> crate(prop);
    // The break came about 0.1 s before the end of the previous run, so these waits end near 14.8
    // s and 15.2 s after it.
    run_seconds(14.7);
    EXPECT_TRUE(crate);
    run_seconds(0.4);
    EXPECT_FALSE(crate);
    prop = nullptr;
}

TEST_F(Breakables, EarlierBreakCallsOffTheAutomaticOne) {
    build();
    breaks->BreakByClick = true;
    engine.step(kFrame);
    ASSERT_TRUE(breaks->is_invoking("Crushing"));
    run_seconds(0.5);
    bt::tap_object(*prop);
    ASSERT_TRUE(breaks->broken());
    EXPECT_FALSE(breaks->is_invoking("Crushing"));

    // The throw shows in the velocities only after a step, so they are sampled here and not
    // straight after the tap.
    engine.step(kFrame);
    std::vector<glm::vec3> flying;
    for (GameObject* c : chunks) flying.push_back(c->get_component<bt::Rigidbody>()->velocity());
    run_seconds(2.5);  // past the automatic break's time
    EXPECT_EQ(coins(), 1);
    EXPECT_EQ(log_lines("coin instantiate"), 1);
    EXPECT_EQ(crashes(), 1);
    // A second throw would add about 8 m/s, far more than the 0.5 allowed here for small changes
    // in flight.
    for (std::size_t i = 0; i < chunks.size(); ++i)
        EXPECT_LT(glm::length(chunks[i]->get_component<bt::Rigidbody>()->velocity() - flying[i]), 0.5f)
            << "fragment " << i << " was not thrown again";

    // A late call by name changes nothing either.
    breaks->invoke("Crushing", 0);
    // The call by name runs in this step, even with no delay, and finds the crate already broken.
    engine.step(kFrame);
    EXPECT_EQ(coins(), 1);

    Ref<GameObject> crate(prop);
    // With the 2.5 s and two single frames before it, this reaches about 14.8 s after the tap. The
    // next 0.3 s pass the 15 s mark.
    run_seconds(12.3);  // 15 s after the tap
    EXPECT_TRUE(crate);
    run_seconds(0.3);
    EXPECT_FALSE(crate) << "removed once, 15 s after the one break";
    prop = nullptr;
}

}  // namespace
