/*
 * Copies object trees with Engine::instantiate and checks the copy against its template. One test
 * gives a parent references into its own tree and outside it, then follows them in the copy. The
 * other empties the shared journal just before copying, so that what it reads back was caused by
 * the copy alone.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "probe_components.h"

using namespace bt;
using test::Probe;

TEST(Instantiate, CopyRepointsInternalRefsAndKeepsOutsideOnes) {
    Engine engine;
    GameObject& outside = engine.create_object("outside");
    GameObject& tpl = engine.create_object("crate");
    GameObject& lid = tpl.create_child("lid");
    auto& body = tpl.add_component<Probe>();
    auto& lid_probe = lid.add_component<Probe>();
    body.label = "body";
    body.counter = 5;
    body.partner = Ref<GameObject>(&lid);
    body.peer = Ref<Probe>(&lid_probe);
    // One list mixes an inside and an outside target, so repointing has to be decided per entry,
    // not per field.
    body.items = {Ref<GameObject>(&lid), Ref<GameObject>(&outside)};
    lid.set_active(false);
    tpl.transform().set_local_position({1, 2, 3});

    GameObject& copy = engine.instantiate(tpl);
    auto* cbody = copy.get_component<Probe>();
    ASSERT_NE(cbody, nullptr);
    ASSERT_EQ(copy.child_count(), 1u);
    GameObject* clid = copy.child(0);
    EXPECT_EQ(cbody->label, "body");
    EXPECT_EQ(cbody->counter, 5);
    EXPECT_EQ(cbody->partner.get(), clid);
    EXPECT_EQ(cbody->peer.get(), clid->get_component<Probe>());
    EXPECT_EQ(cbody->items[0].get(), clid);
    EXPECT_EQ(cbody->items[1].get(), &outside);
    EXPECT_FALSE(clid->active_self());
    EXPECT_EQ(copy.transform().local_position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(body.partner.get(), &lid) << "the template is untouched";
}

TEST(Instantiate, CopyWakesAfterItsFieldsAreSet) {
    Engine engine;
    GameObject& tpl = engine.create_object("t");
    tpl.add_component<Probe>().label = "tpl";
    test::journal().clear();
    engine.instantiate(tpl, {5, 0, 0}, glm::quat(1, 0, 0, 0));
    // The prefix is the proof: an awake that ran before the label was copied could not have
    // written "tpl".
    EXPECT_EQ(test::journal(), (std::vector<std::string>{"tpl:awake", "tpl:enable"}));
}
