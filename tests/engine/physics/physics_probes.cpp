/*
 * Turns physics reports into text that tests can compare, and builds the small scenes they run on.
 * The recorder's callbacks go through one private helper, which keeps the bare kind for counting
 * and, when a journal is attached, appends a labelled line to it. Recorders made through the
 * fixture share its one journal, so line order there is the order in which reports reached
 * different objects. The set-up loads a scene before a test creates its objects.
 */
#include "physics_probes.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace bt::test {

BT_REFLECT(Recorder) {}

void Recorder::note(const std::string& what, const std::string& other) {
    // Kept apart from the journal, so count() works with no journal attached and still covers
    // reports from before a test cleared it.
    own_.push_back(what);
    if (journal) journal->push_back(label + ":" + what + ":" + other);
}

int Recorder::count(const std::string& what) const {
    return static_cast<int>(std::count(own_.begin(), own_.end(), what));
}

void Recorder::on_trigger_enter(Collider& other) {
    positions_at_enter.push_back(transform().position());
    note("trigger_enter", other.game_object().name());
}
void Recorder::on_trigger_stay(Collider& other) { note("trigger_stay", other.game_object().name()); }
void Recorder::on_trigger_leave(Collider& other) { note("trigger_leave", other.game_object().name()); }
void Recorder::on_collision_enter(const Collision& c) {
    collisions.push_back(c);
    // The handle is tested first; an empty one is journaled as "?" so the report still shows.
    note("collision_enter", c.game_object ? c.game_object->name() : "?");
}
void Recorder::on_collision_stay(const Collision& c) {
    stay_contacts = c.contacts.size();
    note("collision_stay", c.game_object ? c.game_object->name() : "?");
}
void Recorder::on_collision_leave(const Collision& c) {
    note("collision_leave", c.game_object ? c.game_object->name() : "?");
}
void Recorder::on_particle_collision(GameObject& other) { note("particle", other.name()); }

void PhysicsTest::SetUp() {
    Log::set_echo(false);
    // Log counts then start from nothing in this test.
    Log::clear_capture();
    engine.register_scene(0, "Test", [](Scene&) {});
    engine.load_scene_now(0);
}

void PhysicsTest::TearDown() { Log::set_echo(true); }

void PhysicsTest::steps(int n) {
    const uint64_t before = physics.step_count();
    for (int i = 0; i < n; ++i) engine.step(0.02);
    // The tests count on one physics step per frame.
    ASSERT_EQ(physics.step_count(), before + static_cast<uint64_t>(n));
}

GameObject& PhysicsTest::box(const std::string& name, glm::vec3 pos, glm::vec3 size, bool trigger) {
    GameObject& o = engine.create_object(name);
    o.transform().set_position(pos);
    auto& c = o.add_component<BoxCollider>();
    c.size = size;
    c.is_trigger = trigger;
    return o;
}

GameObject& PhysicsTest::ball(const std::string& name, glm::vec3 pos, float radius, float mass, bool gravity) {
    GameObject& o = engine.create_object(name);
    o.transform().set_position(pos);
    o.add_component<SphereCollider>().radius = radius;
    auto& rb = o.add_component<Rigidbody>();
    rb.set_mass(mass);
    rb.set_use_gravity(gravity);
    return o;
}

Recorder& PhysicsTest::record(GameObject& o, const std::string& label) {
    auto& r = o.add_component<Recorder>();
    r.label = label;
    r.journal = &journal;
    return r;
}

int PhysicsTest::log_lines_with(const std::string& text) const {
    const auto& lines = Log::captured();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

std::vector<std::string> PhysicsTest::of(const std::string& label) const {
    std::vector<std::string> out;
    // The colon is part of the match: "B" takes "B:collision_leave:Ground" as
    // "collision_leave:Ground" but not a line labelled "Ball".
    for (const auto& e : journal)
        if (e.rfind(label + ":", 0) == 0) out.push_back(e.substr(label.size() + 1));
    return out;
}

}  // namespace bt::test
