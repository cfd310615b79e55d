// The quest scene's procedural models: their layout, sizes, colours and fallbacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "scenes/prefabs/dog_prefab.h"
#include "scenes/prefabs/quest_models.h"

namespace bt::test {
namespace {

// The kinds that have a model of their own; some of the kinds that fall back to a box have a
// separate test below.
constexpr Animals kAnimals[] = {Animals::Wolf,  Animals::Fox,   Animals::Bear,  Animals::Racoon, Animals::Rabbit,
                                Animals::Dear,  Animals::Moose, Animals::Tiger, Animals::Cougar, Animals::Boar};

// Packs the colour as 0xRRGGBB and drops alpha. Rounding, not truncating, lets a colour made from
// a hex value compare equal to it again: (1, 0.5, 0) gives 255, 128, 0, so 0xFF8000. The channels
// must lie in 0 to 1, or one would spill into the next.
uint32_t rgb_of(const MeshRenderer& r) {
    const Color& c = r.material->color;
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(v * 255.0f)); };
    return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

std::vector<MeshRenderer*> renderers(const GameObject& o) { return o.get_components_in_children<MeshRenderer>(true); }

// Around the drawn vertices themselves (a turned part's box would overstate its reach).
Bounds bounds_of(const GameObject& o) {
    // Every vertex is taken to world space first, so the result equals the model's own size only
    // while its holder stands unturned and unscaled at the origin. An object without renderers
    // leaves the box empty.
    Bounds b;
    for (MeshRenderer* r : renderers(o))
        for (const glm::vec3& p : r->mesh->positions) b.encapsulate(r->game_object().transform().transform_point(p));
    return b;
}

std::set<uint32_t> colours_of(const GameObject& o) {
    std::set<uint32_t> out;
    // Parts that share a colour count once.
    for (MeshRenderer* r : renderers(o)) out.insert(rgb_of(*r));
    return out;
}

// Every object without a renderer is a pivot or a group: unscaled, so that turning it never
// shears the scaled parts below it.
void expect_pivots_unscaled(const GameObject& o) {
    // Objects with a renderer may be scaled, but the walk goes on below them too, so a bare pivot
    // under a mesh is checked as well.
    if (!o.get_component<MeshRenderer>()) {
        const glm::vec3 s = o.transform().local_scale();
        EXPECT_FLOAT_EQ(s.x, 1.0f) << o.name();
        EXPECT_FLOAT_EQ(s.y, 1.0f) << o.name();
        EXPECT_FLOAT_EQ(s.z, 1.0f) << o.name();
    }
    for (const auto& c : o.children()) expect_pivots_unscaled(*c);
}

class QuestModels : public ::testing::Test {
protected:
    Engine engine;
    build::WorldKit kit;
    GameObject* slot = nullptr;

    void SetUp() override {
        Log::set_echo(false);
        // The tests count log lines exactly, so what earlier tests logged has to go first.
        Log::clear_capture();
        engine.register_scene(0, "Models", [](Scene&) {});
        engine.load_scene_now(0);
        slot = &engine.create_object("Slot");
    }
    // The echo setting is shared by the process; without this, later tests would run with it off.
    void TearDown() override { Log::set_echo(true); }

    // A fresh holder at the origin for each model.
    GameObject& holder(const std::string& name) { return engine.create_object(name); }

    static std::vector<std::string> log_lines() { return Log::captured(); }
};

TEST_F(QuestModels, AnimalsStandFacingForwardWithPosableLimbs) {
    // The back's height (top of "Body"), as a person would judge the animal's size.
    struct Size { Animals kind; float low, high; };
    // The limits are inclusive and some ranges overlap (fox 0.3 to 0.5, racoon 0.25 to 0.45), so
    // they do not settle which animal is larger; the next test compares some of them directly.
    const Size sizes[] = {
        {Animals::Wolf, 0.7f, 0.9f},   {Animals::Fox, 0.3f, 0.5f},    {Animals::Bear, 1.25f, 1.55f},
        {Animals::Racoon, 0.25f, 0.45f}, {Animals::Rabbit, 0.2f, 0.4f}, {Animals::Dear, 0.9f, 1.2f},
        {Animals::Moose, 1.6f, 2.0f},  {Animals::Tiger, 0.85f, 1.1f}, {Animals::Cougar, 0.6f, 0.85f},
        {Animals::Boar, 0.6f, 0.9f},
    };
    for (const Size& s : sizes) {
        const std::string name(animals_name(s.kind));
        SCOPED_TRACE(name);
        GameObject& h = holder(name);
        GameObject& m = build_animal_model(kit, h, s.kind);
        EXPECT_EQ(m.parent(), &h);
        EXPECT_EQ(m.name(), "Model");

        const GameObject* body = m.find_child("Body");
        ASSERT_NE(body, nullptr);
        // The holder is at the origin and the feet are at 0, so the highest y of the body is the
        // height of the back.
        const float back = bounds_of(*body).max.y;
        EXPECT_GE(back, s.low);
        EXPECT_LE(back, s.high);

        const Bounds all = bounds_of(m);
        EXPECT_NEAR(all.min.y, 0.0f, 0.01f) << "feet on the ground";
        // The centre of the whole box is at x = 0 when both sides reach equally far.
        EXPECT_NEAR(all.center().x, 0.0f, 0.02f) << "left and right alike";

        for (const char* leg : {"Leg_FL", "Leg_FR", "Leg_BL", "Leg_BR"}) {
            const GameObject* pivot = m.find_child(leg);
            // The pivot must have no renderer, since turning it is meant to swing the mesh below
            // it; that mesh is a child named after the leg, such as "Leg_FL_Mesh".
            ASSERT_NE(pivot, nullptr) << leg;
            EXPECT_EQ(pivot->get_component<MeshRenderer>(), nullptr) << leg << " is a bare pivot";
            ASSERT_NE(pivot->find_child(std::string(leg) + "_Mesh"), nullptr) << leg;
            EXPECT_NEAR(bounds_of(*pivot).min.y, 0.0f, 0.01f) << leg << " reaches the ground";
        }
        const GameObject* fl = m.find_child("Leg_FL");
        const GameObject* fr = m.find_child("Leg_FR");
        const GameObject* bl = m.find_child("Leg_BL");
        EXPECT_LT(fl->transform().local_position().x, fr->transform().local_position().x) << "left is -x";
        EXPECT_GT(fl->transform().local_position().z, bl->transform().local_position().z) << "front is +z";

        const GameObject* head = m.find_child("Head");
        const GameObject* tail = m.find_child("Tail");
        ASSERT_NE(head, nullptr);
        ASSERT_NE(tail, nullptr);
        EXPECT_FALSE(renderers(*tail).empty());
        // Compares the rearmost point of the head with the foremost point of the tail, so the two
        // may not overlap along z at all.
        EXPECT_GT(bounds_of(*head).min.z, bounds_of(*tail).max.z) << "the head leads";
        expect_pivots_unscaled(m);
        for (MeshRenderer* r : renderers(m)) {
            ASSERT_TRUE(r->mesh && r->material) << r->game_object().name();
            EXPECT_FALSE(r->mesh->empty());
        }
    }
    // A kind that falls back to the grey box logs a line, so an empty log shows that all ten were
    // built as animals.
    EXPECT_TRUE(log_lines().empty());
}

TEST_F(QuestModels, AnimalsDifferInSizeAndColour) {
    std::map<Animals, float> height;
    std::map<Animals, uint32_t> coat;
    std::map<Animals, std::set<uint32_t>> palette;
    for (Animals kind : kAnimals) {
        GameObject& m = build_animal_model(kit, holder(std::string(animals_name(kind))), kind);
        height[kind] = bounds_of(*m.find_child("Body")).max.y;
        // The coat is the colour of the renderer on "Body" itself; the palette also takes in all
        // the other parts.
        coat[kind] = rgb_of(*m.find_child("Body")->get_component<MeshRenderer>());
        palette[kind] = colours_of(m);
    }
    EXPECT_GT(height[Animals::Bear], height[Animals::Wolf]);
    EXPECT_GT(height[Animals::Wolf], height[Animals::Fox]);
    EXPECT_GT(height[Animals::Moose], height[Animals::Bear]);
    EXPECT_GT(height[Animals::Fox], height[Animals::Rabbit]);
    // The a < b condition visits each pair once and skips an animal against itself: 45 pairs for
    // ten kinds. Coats and palettes are both compared because two animals could use the same set
    // of colours on different parts.
    for (Animals a : kAnimals)
        for (Animals b : kAnimals)
            if (a < b) {
                EXPECT_NE(coat[a], coat[b]) << animals_name(a) << " and " << animals_name(b) << " share a coat";
                EXPECT_NE(palette[a], palette[b]) << animals_name(a) << " and " << animals_name(b);
            }
}

TEST_F(QuestModels, AnimalsCarryTheirMarks) {
    // Builds a new model on every call, so a model needed more than once is kept in a reference.
    auto model = [&](Animals kind) -> GameObject& {
        return build_animal_model(kit, holder(std::string(animals_name(kind))), kind);
    };
    // Keeps the order in which the renderers are found. The checks below read it as root to tip,
    // so the tail's parts have to be created in that order.
    auto tail_colours = [](const GameObject& m) {
        std::vector<uint32_t> out;
        for (MeshRenderer* r : renderers(*m.find_child("Tail"))) out.push_back(rgb_of(*r));
        return out;
    };
    // The sum of the three channels, from 0 for black to 765 for white.
    auto brightness = [](uint32_t rgb) { return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF); };

    // The fox's tail ends in white; the racoon's is ringed dark and light all along.
    const std::vector<uint32_t> fox = tail_colours(model(Animals::Fox));
    ASSERT_GE(fox.size(), 2u);
    // More than 660 of 765, an average above 220 in each channel, is close to white.
    EXPECT_GT(brightness(fox.back()), 3u * 220u);
    EXPECT_NE(fox.front(), fox.back());
    const std::vector<uint32_t> racoon = tail_colours(model(Animals::Racoon));
    ASSERT_GE(racoon.size(), 4u);
    // Neighbours must differ, which is enough to show rings; the colours themselves are left open.
    for (std::size_t i = 1; i < racoon.size(); ++i) EXPECT_NE(racoon[i], racoon[i - 1]) << "ring " << i;

    // The rabbit's ears stand taller than its head; the fox's do not.
    for (auto [kind, long_ears] : {std::pair{Animals::Rabbit, true}, std::pair{Animals::Fox, false}}) {
        GameObject& m = model(kind);
        // Heights are compared, not positions: the ear's own extent against the skull's.
        const float ear = bounds_of(*m.find_child("Head/Ear_L")).size().y;
        const float skull = bounds_of(*m.find_child("Head/Skull")).size().y;
        EXPECT_EQ(ear > skull, long_ears) << animals_name(kind);
    }

    // Antlers on the deer and the broader moose, tusks on the boar, stripes on the tiger.
    GameObject& deer = model(Animals::Dear);
    GameObject& moose = model(Animals::Moose);
    // Measures tip to tip: all children of the head whose name starts with "Antler" go into one
    // box, left and right together, and its width is the span.
    auto antler_span = [](const GameObject& head) {
        Bounds b;
        for (const auto& c : head.children())
            if (c->name().rfind("Antler", 0) == 0) b.encapsulate(bounds_of(*c));
        return b.size().x;
    };
    EXPECT_GT(antler_span(*deer.find_child("Head")), 0.2f);
    EXPECT_GT(antler_span(*moose.find_child("Head")), 1.5f * antler_span(*deer.find_child("Head")));
    EXPECT_NE(model(Animals::Boar).find_child("Head/Tusk_L"), nullptr);
    EXPECT_NE(model(Animals::Racoon).find_child("Head/Mask"), nullptr);
    GameObject& tiger = model(Animals::Tiger);
    int dark = 0;
    // A stripe counts when its name starts with "Stripe" and its channels add up to less than 100
    // of 765, so stripes in a light colour do not help to reach five.
    for (MeshRenderer* r : renderers(tiger))
        if (r->game_object().name().rfind("Stripe", 0) == 0 && brightness(rgb_of(*r)) < 100) ++dark;
    EXPECT_GE(dark, 5);
}

TEST_F(QuestModels, KindsWithoutAnAnimalModelGetAGreyBoxAndALogLine) {
    // Two kinds that are no animals with a model, and 42, which has no name; the log line is
    // expected to show the number in its place.
    for (auto [kind, shown] : {std::pair{Animals::Human, "Human"}, std::pair{Animals::FootBall, "FootBall"},
                               std::pair{static_cast<Animals>(42), "42"}}) {
        // Cleared for each kind, so that exactly one line can be demanded below.
        Log::clear_capture();
        GameObject& h = holder("Holder");
        GameObject& m = build_animal_model(kit, h, kind);
        EXPECT_EQ(m.parent(), &h);
        const std::vector<MeshRenderer*> parts = renderers(m);
        ASSERT_EQ(parts.size(), 1u) << shown;
        EXPECT_EQ(rgb_of(*parts[0]), 0x808080u);
        EXPECT_NEAR(bounds_of(m).min.y, 0.0f, 1e-4f);
        ASSERT_EQ(log_lines().size(), 1u) << shown;
        // The line has to tell both what was asked for and which object it was built under, so a
        // wrong entry in the content can be found.
        EXPECT_NE(log_lines()[0].find(std::string("kind ") + shown), std::string::npos) << log_lines()[0];
        EXPECT_NE(log_lines()[0].find("Holder"), std::string::npos) << log_lines()[0];
    }
}

TEST_F(QuestModels, PeopleHaveLimbsAndOnlyTheArmedOneARifle) {
    for (bool armed : {false, true}) {
        SCOPED_TRACE(armed ? "armed" : "unarmed");
        GameObject& h = holder("Person");
        GameObject& m = build_human_model(kit, h, armed);
        EXPECT_EQ(m.parent(), &h);
        const Bounds all = bounds_of(m);
        EXPECT_NEAR(all.min.y, 0.0f, 0.01f);
        EXPECT_GE(all.max.y, 1.6f);
        EXPECT_LE(all.max.y, 1.9f);
        for (const char* p : {"Torso", "Head", "Leg_L", "Leg_R", "Arm_L", "Arm_R", "Arm_L/Forearm_L", "Arm_R/Forearm_R"})
            EXPECT_NE(m.find_child(p), nullptr) << p;
        expect_pivots_unscaled(m);

        const GameObject* muzzle = m.find_child("Rifle/Muzzle");
        // The muzzle is looked up for both kinds of person: it must exist for the armed one and be
        // missing for the other.
        EXPECT_EQ(muzzle != nullptr, armed);
        if (!armed) {
            // Hands hang at the sides, below the belt.
            for (const char* hand : {"Arm_L/Forearm_L/Arm_L_Hand", "Arm_R/Forearm_R/Arm_R_Hand"})
                EXPECT_LT(bounds_of(*m.find_child(hand)).center().y, 1.0f) << hand;
            // Everything below needs the rifle; for an unarmed person muzzle is null and must not
            // be dereferenced.
            continue;
        }
        const Bounds rifle = bounds_of(*m.find_child("Rifle"));
        const glm::vec3 tip = muzzle->transform().position();
        EXPECT_NEAR(tip.z, rifle.max.z, 0.03f) << "at the barrel's end";
        // The box includes the rifle, which pulls its centre forward, so the tip is in fact more
        // than 0.5 ahead of the body's own middle.
        EXPECT_GT(tip.z, all.center().z + 0.5f) << "well in front of the body";
        const glm::vec3 fwd = muzzle->transform().forward();
        // The muzzle's forward has to be +z, the way the barrel points.
        EXPECT_NEAR(fwd.z, 1.0f, 1e-4f);
        // Both hands hold the rifle.
        Bounds grip = rifle;
        // Taking in two opposite corners, each moved out by 0.08, grows the rifle's box by that
        // much on all sides. A hand closes around the rifle, so its centre may lie a little
        // outside the rifle itself.
        grip.encapsulate(rifle.min - glm::vec3(0.08f));
        grip.encapsulate(rifle.max + glm::vec3(0.08f));
        for (const char* hand : {"Arm_L/Forearm_L/Arm_L_Hand", "Arm_R/Forearm_R/Arm_R_Hand"})
            EXPECT_TRUE(grip.contains(bounds_of(*m.find_child(hand)).center())) << hand;
        // Hunters wear an orange vest.
        const GameObject* vest = m.find_child("Vest");
        ASSERT_NE(vest, nullptr);
        const uint32_t orange = rgb_of(*vest->get_component<MeshRenderer>());
        // Strong red and little blue are taken as orange; the green channel is not checked.
        EXPECT_GT(orange >> 16, 0xE0u);
        EXPECT_LT(orange & 0xFF, 0x40u);
    }
}

TEST_F(QuestModels, ThingsHaveTheirSizesAndStandOnTheGround) {
    using Builder = GameObject& (*)(build::WorldKit&, GameObject&);
    // The builders are plain function pointers, so a model can join the table only if its function
    // takes the kit and the parent and nothing more.
    struct Thing { const char* name; Builder build; float low, high; };  // the widest extent
    const Thing things[] = {
        {"Football", build_football_model, 0.38f, 0.45f},
        {"Food", build_food_model, 0.35f, 0.5f},
        {"Ticket", build_ticket_model, 0.45f, 0.6f},
        {"JumpPad", build_jump_pad_model, 2.3f, 2.7f},
    };
    for (const Thing& t : things) {
        SCOPED_TRACE(t.name);
        // The holder's name differs from the names in the table, so the name check below cannot
        // pass by picking up the parent's.
        GameObject& h = holder("Holder");
        GameObject& m = t.build(kit, h);
        EXPECT_EQ(m.parent(), &h);
        EXPECT_EQ(m.name(), t.name);
        const Bounds b = bounds_of(m);
        EXPECT_NEAR(b.min.y, 0.0f, 0.01f);
        // The largest side counts whichever axis it lies on, so the limits do not depend on how
        // the thing is laid out.
        const float widest = std::max({b.size().x, b.size().y, b.size().z});
        EXPECT_GE(widest, t.low);
        EXPECT_LE(widest, t.high);
    }
    const std::set<uint32_t> ball = colours_of(build_football_model(kit, holder("Ball")));
    EXPECT_EQ(ball.size(), 2u);
    // With a set of two colours, finding both of these leaves no room for a third.
    EXPECT_TRUE(ball.count(0x161616u) && ball.count(0xF7F7F7u)) << "black and white";
}

TEST_F(QuestModels, TheTicketStandsOnEdgeAndGlows) {
    GameObject& t = build_ticket_model(kit, holder("Holder"));
    const Bounds b = bounds_of(t);
    EXPECT_GT(b.size().x, b.size().y);
    EXPECT_GT(b.size().y, 5.0f * b.size().z) << "upright and thin";
    for (MeshRenderer* r : renderers(t)) {
        EXPECT_TRUE(r->material->has_texture("_EmissionMap")) << r->game_object().name();
        // The fallback is black, so a material without the property gives 0 > 0 and fails the next
        // check.
        const Color glow = r->material->get_color("_EmissionColor", Color(0, 0, 0, 1));
        EXPECT_GT(glow.r, glow.b) << "a golden glow";
    }
}

TEST_F(QuestModels, HornsSitOnTheDogsHead) {
    const MaterialPtr coat = std::make_shared<Material>("Dog");
    GameObject& dog = holder("Dog");
    GameObject& body = build_dog_model(dog, coat);
    // Only the renderer on "Head" itself is measured; bounds_of would add any parts below it, such
    // as ears, and raise the limits used here.
    const Bounds head = body.find_child("Head")->get_component<MeshRenderer>()->world_bounds();  // the skull alone
    std::map<int, float> span;
    for (int set : {0, 1, 2}) {
        SCOPED_TRACE(set);
        GameObject& horns = build_horn_model(kit, body, set);
        EXPECT_EQ(horns.name(), "Horns_" + std::to_string(set));
        EXPECT_EQ(horns.parent(), &body);
        const Bounds b = bounds_of(horns);
        ASSERT_FALSE(b.empty());
        EXPECT_NEAR(b.center().x, 0.0f, 0.01f);
        // Rooted in the head (their lowest points within it) and rising above it.
        EXPECT_GT(b.max.y, head.max.y + 0.1f);
        // The lowest point must be below the top of the skull, or the horns would float, and at
        // most 0.05 below its underside.
        EXPECT_LT(b.min.y, head.max.y);
        EXPECT_GT(b.min.y, head.min.y - 0.05f);
        // Along z the horns must reach forward past the back of the skull, and may begin at most
        // 0.25 in front of it.
        EXPECT_GT(b.max.z, head.min.z);
        EXPECT_LT(b.min.z, head.max.z + 0.25f);
        span[set] = b.size().x;
    }
    // Sets 0 and 1 must be wider than the skull, while set 2 is narrow, so a mix-up between the
    // sets shows in the widths.
    EXPECT_GT(span[0], head.size().x) << "bull horns stand out beyond the head";
    EXPECT_GT(span[1], head.size().x);
    EXPECT_LT(span[2], 0.15f) << "a single horn";
    EXPECT_TRUE(log_lines().empty());
}

TEST_F(QuestModels, OutOfRangeChoicesLogAndBuildTheFirst) {
    GameObject& body = build_dog_model(holder("Dog"), std::make_shared<Material>("Dog"));
    // The values just outside the valid sets 0 to 2, one at each end.
    for (int set : {-1, 3}) {
        Log::clear_capture();
        EXPECT_EQ(build_horn_model(kit, body, set).name(), "Horns_0");
        // One line for each refused set; the count relies on the clear at the top of the loop.
        ASSERT_EQ(log_lines().size(), 1u);
        EXPECT_NE(log_lines()[0].find("horn set " + std::to_string(set)), std::string::npos) << log_lines()[0];
    }
    // Kinds 0 and 1 are valid and must log nothing. Kind 7 is out of range: it gets the coins,
    // like kind 0, and one line that names the number.
    for (auto [kind, name] : {std::pair{0, "Reward_Coins"}, std::pair{1, "Reward_Bone"}, std::pair{7, "Reward_Coins"}}) {
        Log::clear_capture();
        GameObject& r = build_reward_model(kit, holder("Holder"), kind);
        EXPECT_EQ(r.name(), name);
        EXPECT_NEAR(bounds_of(r).min.y, 0.0f, 0.01f);
        EXPECT_EQ(log_lines().size(), kind == 7 ? 1u : 0u) << kind;
        if (kind == 7) {
            EXPECT_NE(log_lines()[0].find("reward kind 7"), std::string::npos) << log_lines()[0];
        }
    }
}

}  // namespace
}  // namespace bt::test
