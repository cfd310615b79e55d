// Sprite names to styles: every sprite the quest scene and its content show is one the UI
// knows and none of them is a bare square; the creature kinds have pictures of their own.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>

#include "app/game_setup.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"
#include "frontend/ui/sprite_style.h"
#include "game/core/AnimalType.h"
#include "game/core/Animals.h"
#include "scenes/content/content_loader.h"
#include "scenes/quest_scene.h"

using namespace bt;
using namespace bt::frontend;

namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// plain char can hold.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Puts each parent's name in front until the root is reached, giving "root/child/object", so that
// a failure message says where a sprite was found.
std::string path_of(const GameObject& o) {
    std::string path = o.name();
    for (const GameObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// Every sprite name the quest scene shows, from its images, its actors and its content, with
// where it was found; and whether each image is a full-screen fill (which may stay square).
struct QuestSprites {
    std::map<std::string, std::string> names;  // sprite -> first place it was seen
    std::set<std::string> full_screen;         // sprites only ever used full screen
    // Keyed by the name of the button's object, with the picture its sprite resolves to.
    std::map<std::string, SpriteIcon> horn_buttons;

    // The scene is built on the first call and the result shared, so the tests can run alone or in
    // any order without building it again.
    static const QuestSprites& get() {
        static const QuestSprites sprites = collect();
        return sprites;
    }

private:
    // Loads the content, runs the game into the quest scene and notes the sprite names from three
    // sources: quest targets, images and AnimalType components. The result holds copies only, so
    // it outlives the engine, which is local to this function.
    static QuestSprites collect() {
        Log::set_echo(false);
        QuestSprites s;
        const auto loaded = load_content(shipped_content_dir());
        // The fatal assertions return nothing and cannot be used in a function with a result. The
        // failure is recorded and the empty set handed back, which the count check in the first
        // test then stops on.
        if (const auto* msg = std::get_if<std::string>(&loaded)) {
            ADD_FAILURE() << "content refused: " << *msg;
            return s;
        }
        const GameContent& content = std::get<GameContent>(loaded);
        // emplace keeps an entry that is already there, so a name found again later, on an image
        // for instance, is still reported under the quest content.
        for (const QuestContent& q : content.quests)
            for (const QuestTargetContent& t : q.targets) s.names.emplace(t.icon, "content/quests.json targets");

        Engine engine;
        install_game(engine, GameSetup{}, content);
        engine.load_scene_now(0);
        engine.step(1.0 / 60);
        engine.load_scene_now(kQuestSceneIndex);
        engine.step(1.0 / 60);
        const glm::vec2 screen = engine.service<UiService>()->screen_size();
        // Sprites seen at least once at less than full size; they are taken out of full_screen at
        // the end.
        std::set<std::string> windowed;
        // Objects held by survivors() are outside the active scene's roots, so both are searched.
        for (Scene* scene : {engine.active_scene(), &engine.survivors()})
            for (const auto& root : scene->roots()) {
                for (const Image* image : root->get_components_in_children<Image>(true)) {
                    const GameObject& o = image->game_object();
                    const RectTransform* rt = o.get_component<RectTransform>();
                    if (!rt || !rt->canvas()) continue;  // data only, never drawn
                    s.names.emplace(image->sprite, "image on " + path_of(o));
                    const glm::vec2 size = rt->screen_rect().size;
                    // Only the size is compared, to within a pixel, not the position.
                    const bool full = std::abs(size.x - screen.x) < 1.0f && std::abs(size.y - screen.y) < 1.0f;
                    (full ? s.full_screen : windowed).insert(image->sprite);
                    // rfind with position 0 tests for a prefix. Only an image on the button object
                    // itself is taken, not one on a child with another name.
                    if (o.name().rfind("Horn_Button_", 0) == 0) s.horn_buttons[o.name()] = sprite_style(image->sprite).icon;
                }
                for (const AnimalType* type : root->get_components_in_children<AnimalType>(true))
                    s.names.emplace(type->AnimalIcon, "AnimalIcon on " + path_of(type->game_object()));
            }
        // Done after the whole walk, since the order in which images are met must not matter: a
        // sprite used both ways loses its exemption and may not be a bare square.
        for (const std::string& name : windowed) s.full_screen.erase(name);
        engine.load_scene_now(0);  // tear the quest scene down while its services stand
        return s;
    }
};

TEST(SpriteStyle, QuestSceneSpritesAreKnownAndNoneIsABareSquare) {
    const QuestSprites& s = QuestSprites::get();
    // Without this a scene that failed to build would leave few names or none, and the loop would
    // pass having checked nothing.
    ASSERT_GT(s.names.size(), 20u) << "the quest scene was not built";
    for (const auto& [name, where] : s.names) {
        // find_sprite_style reports an unknown name, where sprite_style would hide it behind a
        // fallback. The expectations are not fatal, so one run lists every bad sprite.
        const std::optional<SpriteStyle> style = find_sprite_style(name);
        EXPECT_TRUE(style) << "\"" << name << "\" (" << where << ") has no style";
        if (style && !s.full_screen.count(name)) {
            EXPECT_FALSE(style->plain()) << "\"" << name << "\" (" << where << ") is a bare square";
        }
    }
}

TEST(SpriteStyle, TargetAndActorIconsArePictures) {
    for (const auto& [name, where] : QuestSprites::get().names) {
        // Compared in lower case because content also spells names like "icon_Food". Names without
        // the prefix are no target or actor icons and are skipped.
        if (lower(name).rfind("icon_", 0) != 0) continue;
        const SpriteIcon icon = sprite_style(name).icon;
        EXPECT_NE(icon, SpriteIcon::None) << name << " (" << where << ")";
        // Creature is what an unknown name beginning with icon_ gets, so meeting it here means the
        // kind has no picture of its own.
        EXPECT_NE(icon, SpriteIcon::Creature) << name << " (" << where << ") falls back to the generic badge";
    }
}

TEST(SpriteStyle, EachKindOfTargetHasAPictureOfItsOwn) {
    // Maps each picture to the first name that drew it. When emplace finds the picture taken,
    // fresh is false and it->second names the other user.
    std::map<SpriteIcon, std::string> seen;
    for (int32_t k = 0; k < kAnimalsCount; ++k) {
        // The names are derived from the enum, so a new animal is covered without touching this
        // test and fails until it has a style.
        const std::string name = "icon_" + lower(animals_name(static_cast<Animals>(k)));
        const SpriteStyle style = sprite_style(name);
        // Needed beside sprite_style, which returns a style even for a name it does not know.
        ASSERT_TRUE(find_sprite_style(name)) << name;
        EXPECT_FALSE(style.box) << name << ": badges carry their own backing";
        const auto [it, fresh] = seen.emplace(style.icon, name);
        EXPECT_TRUE(fresh) << name << " draws the same picture as " << it->second;
    }
    // Entered in the same map, so the pickups have to differ from the animals as well as from each
    // other.
    for (const char* pickup : {"icon_food", "icon_ticket"}) {
        const auto [it, fresh] = seen.emplace(sprite_style(pickup).icon, pickup);
        EXPECT_TRUE(fresh) << pickup << " draws the same picture as " << it->second;
    }
}

TEST(SpriteStyle, TheHornButtonsShowThreeDifferentSets) {
    const auto& horns = QuestSprites::get().horn_buttons;
    ASSERT_EQ(horns.size(), 3u);
    // A set drops duplicates, so three buttons give three entries only if no two share a picture.
    std::set<SpriteIcon> icons;
    for (const auto& [button, icon] : horns) {
        EXPECT_NE(icon, SpriteIcon::None) << button;
        icons.insert(icon);
    }
    EXPECT_EQ(icons.size(), 3u);
}

TEST(SpriteStyle, LookupsIgnoreCaseAndFallBack) {
    struct Case {
        const char* name;
        // Whether the table has the name, apart from what it looks like: "black" is known and
        // still plain, while "icon_dragon" is unknown and yet gets a badge.
        bool known;
        SpriteIcon icon;
        bool plain;
    };
    // The near misses show that a name has to match as a whole: "windo" and "window_" are not
    // "Window", and "icon_" with nothing after it does not earn the generic badge.
    const Case cases[] = {
        {"icon_wolf", true, SpriteIcon::Wolf, false},
        {"Icon_Wolf", true, SpriteIcon::Wolf, false},
        {"icon_Food", true, SpriteIcon::Food, false},  // the collectables' own spelling
        {"ICON_TICKET", true, SpriteIcon::Ticket, false},
        {"icon_dear", true, SpriteIcon::Deer, false},
        {"icon_deer", true, SpriteIcon::Deer, false},
        {"icon_dragon", false, SpriteIcon::Creature, false},  // an unknown kind: the generic badge
        {"icon_", false, SpriteIcon::None, true},
        {"icon", false, SpriteIcon::None, true},
        {"Window", true, SpriteIcon::None, false},
        {"window_", false, SpriteIcon::None, true},
        {"windo", false, SpriteIcon::None, true},
        {"", false, SpriteIcon::None, true},
        {"zzz", false, SpriteIcon::None, true},  // past the table's last name
        {"aaa", false, SpriteIcon::None, true},  // before its first
        {"black", true, SpriteIcon::None, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lookups are checked for each name: this one has to admit that a name is unknown,
        // while sprite_style below has to return something usable regardless.
        EXPECT_EQ(find_sprite_style(c.name).has_value(), c.known);
        const SpriteStyle style = sprite_style(c.name);
        EXPECT_EQ(style.icon, c.icon);
        EXPECT_EQ(style.plain(), c.plain);
    }
}

}  // namespace
