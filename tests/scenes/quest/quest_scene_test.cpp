// Scene 1 as built from the shipped content: every reference the HUD controller and the quest
// manager use is wired, every quest template carries the actors its targets need with their
// references inside the template, every actor stands where the dog can walk to it, and the
// copies the manager makes work in the world.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/type_info.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_path.h"
#include "engine/nav/nav_mesh_service.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "engine/store/settings_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actors/DisplayEnemyHealth.h"
#include "game/actors/Patrol.h"
#include "game/actors/jumpupword.h"
#include "game/actors/shooter_Health.h"
#include "game/camera/CameraManager.h"
#include "game/core/AnimalType.h"
#include "game/quest/GamePlayUIHandler.h"
#include "game/quest/QuestManager.h"
#include "quest_test_game.h"
#include "scenes/content/quest_loader.h"
#include "scenes/quest/quest_parts.h"

namespace {

using bt::GameObject;

// Walks up the parent chain from o, so root itself counts as inside. A null start skips the loop
// and gives false, which lets callers pass null for an unset reference and see the check fail.
bool inside(const GameObject* o, const GameObject& root) {
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

// The references a registered field holds: one for a reference, each element for a list of them.
std::vector<bt::Object*> refs_of(bt::Component& c, const std::string& name) {
    // The field is looked up by its text name at run time, so a renamed or unregistered field
    // shows up as a test failure here and not as a build error.
    const bt::FieldInfo* f = c.type().find_field(name);
    if (!f) {
        ADD_FAILURE() << c.type().name() << " has no field " << name;
        return {};
    }
    // The field accessors work on an untyped pointer to the concrete component, so the base
    // reference is converted through its own type record first.
    void* instance = c.type().cast(&c);
    std::vector<bt::Object*> out;
    // A value that is not an object reference is kept as null instead of being dropped. The result
    // then has one entry for each value read, and the caller's null check reports the bad one.
    auto take = [&](const bt::Value& v) { out.push_back(v.is<bt::Object*>() ? v.as<bt::Object*>() : nullptr); };
    // A list is read element by element through its element type. An empty list gives an empty
    // result, which a caller can tell from a list of unset references by its size.
    if (f->type->kind == bt::FieldKind::Array) {
        void* slot = f->slot(instance);
        for (std::size_t i = 0; i < f->type->size(slot); ++i) take(f->type->element->get(f->type->element_at(slot, i)));
    } else {
        take(f->read(instance));
    }
    return out;
}

class QuestSceneTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so each one gets its own engine. The constructor
    // loads no quest scene, which is why the tests begin with start().
    bt::test::QuestTestGame game;
};

TEST_F(QuestSceneTest, EveryReferenceOfTheHudAndTheManagerIsSet) {
    game.start(0);
    ASSERT_TRUE(GamePlayUIHandler::GPH);
    ASSERT_TRUE(QuestManager::instance);
    // at_least is the smallest number of references accepted. A single reference gives one entry,
    // set or not, so for those rows the null check does the work; for lists such as quests, 25
    // also catches one that came out short.
    struct Wired { bt::Component* on; const char* field; std::size_t at_least; };
    bt::Component* gph = GamePlayUIHandler::GPH.get();
    bt::Component* qm = QuestManager::instance.get();
    const Wired table[] = {
        {gph, "jumpbtn", 1}, {gph, "nexttaskupdate", 1}, {gph, "charpickup", 1}, {gph, "toungebutton", 1},
        {gph, "hornPanel", 1}, {gph, "QuestCompleted_UI", 1}, {gph, "LevelnoText", 1}, {gph, "QuestnoText", 1},
        {gph, "Objective_text_Obj", 1}, {gph, "ObjectiveText", 1}, {gph, "Questinfo", 1}, {gph, "RewardOnDeath", 2},
        {gph, "Total_AnimalsEnemy", 1}, {gph, "Animals_Remaining", 1}, {gph, "EnemyHealth", 1},
        {gph, "EnemyHealthBar", 1}, {gph, "Paused_Panel", 1}, {gph, "Control_Canvas", 1}, {gph, "Shooter_Health", 1},
        {gph, "Fadein_out", 1}, {gph, "Directional_light_Night", 1}, {gph, "Directional_light_raining", 1},
        {gph, "Directional_light_Sunny", 1}, {gph, "Directional_light_evening", 1}, {gph, "Rain_thunderstorm", 1},
        {gph, "Mypickups", 1}, {gph, "MainCamera", 1}, {gph, "terrain", 1}, {gph, "Pointlights", 1},
        {gph, "Gold_stars_UI", 1}, {gph, "coinsText", 1}, {gph, "winPanel", 1},
        {qm, "quests", 25}, {qm, "player", 1}, {qm, "Enemy_info", 3}, {qm, "objectstoactive", 2},
        {qm, "playerstartPosition", 1},
    };
    for (const Wired& w : table) {
        SCOPED_TRACE(w.field);
        // A missing field gives an empty list here, so it fails the size check as well as the
        // lookup. Extra entries beyond the minimum are accepted, but a null among them still
        // fails.
        std::vector<bt::Object*> refs = refs_of(*w.on, w.field);
        EXPECT_GE(refs.size(), w.at_least);
        for (bt::Object* r : refs) EXPECT_NE(r, nullptr);
    }
    EXPECT_TRUE(GamePlayUIHandler::GPH->Day_Skybox);

    // The parts of panels that the components reach by position.
    GamePlayUIHandler& hud = *GamePlayUIHandler::GPH;
    // The child counts are asserted, not merely expected, because the next line indexes into the
    // children and must not run when they are too few.
    ASSERT_GE(hud.Gold_stars_UI->child_count(), 1u);
    EXPECT_NE(hud.Gold_stars_UI->child(0)->get_component<bt::Text>(), nullptr);
    ASSERT_GE(hud.EnemyHealth->child_count(), 2u);
    EXPECT_NE(hud.EnemyHealth->child(1)->get_component<bt::Image>(), nullptr);
    ASSERT_GE(hud.Shooter_Health->child_count(), 1u);
    auto* shooter_bar = hud.Shooter_Health->child(0)->get_component<bt::Image>();
    ASSERT_NE(shooter_bar, nullptr);
    EXPECT_EQ(shooter_bar->image_type, bt::ImageType::Filled);
    // Each slot carries an image on itself and texts on its first and third children, so
    // reordering the children in the scene builder breaks this check. Three children are needed
    // before child(2) can be read.
    for (const auto& slot : QuestManager::instance->Enemy_info) {
        ASSERT_GE(slot->child_count(), 3u);
        EXPECT_NE(slot->get_component<bt::Image>(), nullptr);
        EXPECT_NE(slot->child(0)->get_component<bt::Text>(), nullptr);
        EXPECT_NE(slot->child(2)->get_component<bt::Text>(), nullptr);
    }
    EXPECT_EQ(QuestManager::instance->player->tag(), "Player");
}

TEST_F(QuestSceneTest, TemplatesHoldTheirTargetsWithRefsInside) {
    game.start(0);
    const auto& quests = QuestManager::instance->quests;
    // The loop uses one index for both the templates and the shipped content, so unequal sizes
    // have to stop the test here.
    ASSERT_EQ(quests.size(), game.content().quests.size());
    for (std::size_t i = 0; i < quests.size(); ++i) {
        SCOPED_TRACE("template " + std::to_string(i));
        ASSERT_TRUE(quests[i]);
        GameObject& root = quests[i]->game_object();
        // Templates stay switched off; what plays is a copy made by the manager. The searches
        // below pass true because the actors sit under this inactive root.
        EXPECT_FALSE(root.active_self());
        EXPECT_EQ(quests[i]->objectiveText, game.content().quests[i].objective);

        std::map<Animals, int> placed;
        for (AnimalType* t : root.get_components_in_children<AnimalType>(true)) ++placed[t->Animtype];
        ASSERT_EQ(quests[i]->questTargets.size(), game.content().quests[i].targets.size());
        // The map's [] gives 0 for an animal that was not placed, so a target with no actor fails
        // too. With a target count of 3, two placed actors fail, while three or four pass.
        for (const QuestTarget& t : quests[i]->questTargets)
            EXPECT_GE(placed[t.animalType], t.targetCount) << animals_name(t.animalType);

        // A copy re-points only what points inside the template.
        for (Patrol* p : root.get_components_in_children<Patrol>(true)) {
            // An unset agent is passed on as null, so this one check fails both for a missing
            // reference and for one that points outside the template.
            EXPECT_TRUE(inside(p->agent ? &p->agent->game_object() : nullptr, root));
            for (const auto& w : p->points) EXPECT_TRUE(inside(w.get(), root));
        }
        for (shooter_Health* s : root.get_components_in_children<shooter_Health>(true))
            EXPECT_TRUE(inside(s->Shooter ? &s->Shooter->game_object() : nullptr, root));
        for (DisplayEnemyHealth* d : root.get_components_in_children<DisplayEnemyHealth>(true)) {
            EXPECT_TRUE(inside(d->Enemy.get(), root));
            EXPECT_TRUE(inside(d->Enemy_Health ? &d->Enemy_Health->game_object() : nullptr, root));
        }
        for (jumpupword* j : root.get_components_in_children<jumpupword>(true)) {
            EXPECT_TRUE(inside(j->rigid ? &j->rigid->game_object() : nullptr, root));
            // The jump button is the exception to the rule above: it belongs to the HUD, so the
            // pad must hold the very object the HUD controller holds, not one inside the template.
            EXPECT_EQ(j->jumpbtn.get(), GamePlayUIHandler::GPH->jumpbtn.get());
            // The jump test below plays five jumps on a pad, so the force and wait lists are held
            // to at least five entries each.
            EXPECT_GE(j->jumpForece.size(), 5u);
            EXPECT_GE(j->waitTime.size(), 5u);
        }
    }
}

// The dog can walk from its start to every actor, collectable, waypoint and pad of every quest.
TEST_F(QuestSceneTest, EveryActorAndWaypointIsReachableOnTheNavMesh) {
    game.start(0);
    auto* nav = game.engine().service<bt::NavMeshService>();
    ASSERT_TRUE(nav && nav->has_mesh());
    for (const bt::QuestContent& q : game.content().quests)
        for (const bt::QuestActorContent& a : q.actors) {
            // The waypoints are copied so that the actor's own position can be added to the list
            // without touching the content. An actor with no waypoints is still checked at its
            // position.
            std::vector<glm::vec2> places = a.waypoints;
            places.push_back(a.position);
            for (const glm::vec2& p : places) {
                bt::NavMeshPath path;
                // Each path starts from the dog's start, not from the previous waypoint, so a
                // failure names one point that is cut off. The message gives the flat coordinates
                // from the content, before on_ground turns them into a world position.
                EXPECT_TRUE(nav->calculate_path(bt::build::quest::kDogStart, bt::build::quest::on_ground(p), path))
                    << "template " << q.index << " " << bt::quest_actor_role_name(a.role) << " at " << p.x << ", "
                    << p.y;
            }
        }
}

// Quest level 22: the copy's three hunters in the paddock, the first opening the horn panel.
TEST_F(QuestSceneTest, HuntersLevelRunsItsOwnCopyInThePaddock) {
    game.start(22, true);
    QuestManager& qm = *QuestManager::instance;
    ASSERT_TRUE(qm.currentQuest);
    GameObject& copy = qm.currentQuest->game_object();
    EXPECT_TRUE(copy.active_in_hierarchy());
    EXPECT_NE(&copy, &qm.quests[23]->game_object());
    // This search leaves out the flag for inactive objects, since the copy is running. The order
    // of the result matters: the first hunter is the one expected to open the panel.
    std::vector<shooter_Health*> volumes = copy.get_components_in_children<shooter_Health>();
    ASSERT_EQ(volumes.size(), 3u);
    EXPECT_TRUE(volumes[0]->isCanvasOpen);
    EXPECT_FALSE(volumes[1]->isCanvasOpen);
    for (shooter_Health* v : volumes) EXPECT_TRUE(inside(&v->Shooter->game_object(), copy));
    // The manager switches on the first of its two extra objects for this level and leaves the
    // second off.
    EXPECT_TRUE(qm.objectstoactive[0]->active_self());
    EXPECT_FALSE(qm.objectstoactive[1]->active_self());
}

// Quest level 23: the HUD's jump button works the running copy's pad; the fifth jump wins.
TEST_F(QuestSceneTest, JumpButtonPlaysThePadOfTheRunningQuest) {
    game.start(23, true);
    GamePlayUIHandler& hud = *GamePlayUIHandler::GPH;
    // The search covers the whole engine, so the check below makes sure that the pad found belongs
    // to the running copy and not to a template.
    auto* pad = game.engine().find_object_of_type<jumpupword>();
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(inside(&pad->game_object(), QuestManager::instance->currentQuest->game_object()));
    auto* button = hud.jumpbtn->get_component<bt::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(hud.jumpbtn->active_self());
    // The button comes up while the dog stands on the pad.
    GameObject& dog = *QuestManager::instance->player;
    // The dog is moved through its rigidbody to just above the pad, and a few frames are run so
    // that the pad can notice it before the button is looked at.
    dog.get_component<bt::Rigidbody>()->move_to(pad->transform().position() + glm::vec3(0, 0.3f, 0));
    game.engine().run_frames(5);
    ASSERT_TRUE(hud.jumpbtn->active_self());
    // This first click does not count as a jump: it sets once and brings up the fade. The five
    // clicks in the loop are the jumps, so six clicks in total leave temp at 5.
    button->click();
    EXPECT_TRUE(pad->once);
    EXPECT_TRUE(hud.Fadein_out->active_self());
    for (int jump = 0; jump < 5; ++jump) {
        button->click();
        game.engine().run_frames(200);  // longer than the longest wait of a jump
    }
    EXPECT_EQ(pad->temp, 5);
    // Winning moves the stored chain position on by one, from the 23 given to start() to 24.
    EXPECT_EQ(game.engine().store().get_int("QuestCompleted", 0), 24);
    EXPECT_TRUE(hud.winPanel->active_self());
}

}  // namespace

// The follow camera keeps its distance when a fox stands between it and the dog, and comes in
// for a wall in the same place.
TEST_F(QuestSceneTest, TheCameraLooksPastCreaturesButNotPastWalls) {
    game.start(0);
    bt::Engine& engine = game.engine();
    auto* rig = engine.find_object_of_type<CameraManager>();
    ASSERT_NE(rig, nullptr);
    Patrol* fox = nullptr;
    // Looks through the running copy, not the templates. With several foxes the last one found is
    // used; any of them would do.
    for (Patrol* p : QuestManager::instance->currentQuest->game_object().get_components_in_children<Patrol>())
        if (p->game_object().get_component<AnimalType>()->Animtype == Animals::Fox) fox = p;
    ASSERT_NE(fox, nullptr) << "quest 1 asks for foxes";
    fox->set_enabled(false);  // it stands where it is put
    // Patrol and the nav agent can each move the fox, so both are switched off before it is placed
    // by hand.
    if (auto* agent = fox->game_object().get_component<bt::NavMeshAgent>()) agent->set_enabled(false);
    // Gives the camera time to settle, because the distance read next is the yardstick for both
    // checks below.
    engine.run_frames(60);

    auto distance = [&] { return glm::distance(rig->pivot->transform().position(), rig->cameraTrans->transform().position()); };
    const float free_view = distance();
    // The obstacles go halfway along this distance, so it must be long enough to hold one. At 2
    // the midpoint would lie 1 from the pivot, and the wall's box reaches half a unit to each
    // side.
    ASSERT_GT(free_view, 2.0f);
    // Halfway from the pivot to the camera, a little below the line of sight.
    auto halfway = [&] {
        // Both positions are read anew on each call, so the wall is placed by where the camera is
        // at that moment, not where it was for the fox.
        return glm::mix(rig->pivot->transform().position(), rig->cameraTrans->transform().position(), 0.5f) -
               glm::vec3(0, 0.3f, 0);
    };
    fox->transform().set_position(halfway());
    engine.run_frames(10);
    EXPECT_NEAR(distance(), free_view, 0.05f) << "a creature in the way";

    // The fox stays where it is, so the wall is the one thing that changes between the two checks.
    // It is a bare collider with no creature parts.
    GameObject& wall = engine.create_object("Wall");
    wall.transform().set_position(halfway());
    wall.add_component<bt::BoxCollider>().size = {1, 1, 1};
    engine.run_frames(10);
    // The camera has to come in by more than a fifth: from a free view of 5 it must end closer
    // than 4.
    EXPECT_LT(distance(), free_view * 0.8f) << "a wall in the way";
}
