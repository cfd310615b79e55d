/*
 * Writes a running account of the game to a stream, one line for each event and for each scene it
 * knows. Events arrive through a listener on GameEvents, scenes through the built and unloading
 * hooks. Both paths go through announce, which remembers the current scene so that its heading
 * comes before its events and is not repeated.
 */
#include "app/demo_narrator.h"

#include <array>

#include "engine/core/scene.h"
#include "engine/store/settings_store.h"
#include "game/destruction/Gameplay_Script_Handler.h"

namespace bt {
namespace {

// Indexed by Task_Type.
constexpr std::array<const char*, kTaskTypeCount> kDeeds = {
    "breaks a box",        "breaks a crate",     "smashes a bottle",  "smashes a watermelon",
    "topples a statue",    "breaks a barrel",    "scares a kid",      "knocks over a plant",
    "collects a coin",     "breaks a vase",      "hits a ball",       "pops a balloon",
    "hits a cushion",      "knocks down a lamp", "crushes a laptop",  "breaks the plates",
    "breaks a cup",        "hits a dustbin",     "eats an apple",     "hits a can",
    "hits a pumpkin",      "hits the trophy",
};

// Visitor with one overload for each kind of event; std::visit will not compile if a kind in the
// variant has none.
struct Lines {
    std::string operator()(const GameEvents::PropHit& e) const {
        std::string line = "The dog " + DemoNarrator::deed(e.type);
        std::string what;
        if (e.counted) what = e.task + " " + std::to_string(e.done) + "/" + std::to_string(e.target);
        // The separator depends on whether progress was written: a counted hit reads like "3/10,
        // +" before the reward, an uncounted one starts with "+".
        if (e.reward >= 1)
            what += (what.empty() ? "+" : ", +") + std::to_string(e.reward) + " gold";  // paid out as the level ends
        return what.empty() ? line : line + ": " + what;
    }
    std::string operator()(const GameEvents::LevelEnded& e) const {
        const std::string level = "Level " + std::to_string(e.level);
        if (!e.won) return level + " failed";
        // What the completion pays: the level's coins and a bonus as gold, and coins into the wallet.
        const int64_t gold = int64_t{e.coins} + Gameplay_Script_Handler::kCompletionGold;
        return level + " complete: " + std::to_string(gold) + " gold, " +
               std::to_string(Gameplay_Script_Handler::kCoinReward) + " coins";
    }
    std::string operator()(const GameEvents::QuestStarted& e) const {
        const std::string quest = "Quest " + std::to_string(e.quest);
        return e.objective.empty() ? quest + " starts" : quest + ": " + e.objective;
    }
    std::string operator()(const GameEvents::QuestEnded& e) const {
        return "Quest " + std::to_string(e.quest) + (e.won ? " complete" : " failed");
    }
};

}  // namespace

// The service is looked up once, so GameEvents must be registered before the narrator is made;
// otherwise only scene lines appear. The listener holds this, so the narrator must be alive
// whenever events are sent.
DemoNarrator::DemoNarrator(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {
    if (GameEvents* events = engine.service<GameEvents>())
        events->listen([this](const GameEvents::Event& event) {
            // A quest starts while its scene is still being built: the scene is told first.
            if (Scene* scene = engine_.active_scene()) announce(*scene);
            say(line_for(event));
        });
}

// The range check keeps an unknown value from indexing past kDeeds. A new Task_Type needs its own
// entry there: a missing one would be a null pointer.
std::string DemoNarrator::deed(Task_Type type) {
    const int i = static_cast<int>(type);
    if (i < 0 || i >= kTaskTypeCount) return "hits something of kind " + std::to_string(i);
    return kDeeds[static_cast<std::size_t>(i)];
}

std::string DemoNarrator::line_for(const GameEvents::Event& event) { return std::visit(Lines{}, event); }

void DemoNarrator::scene_built(Scene& scene) { announce(scene); }

void DemoNarrator::scene_unloading(Scene& scene) {
    if (announced_ == &scene) announced_ = nullptr;  // a later scene may get its address
}

void DemoNarrator::announce(Scene& scene) {
    if (announced_ == &scene) return;
    // Set for unlisted scenes too, which stay silent. The level number below is read from the
    // store at this moment, with 1 if none is saved.
    announced_ = &scene;
    switch (scene.build_index()) {
        case 0: say("The menu"); break;
        case 1: say("The farm: the quest chain"); break;
        case 2: say("The town: destruction level " + std::to_string(engine_.store().get_int("Selected_level_mode2", 1)));
            break;
        default: break;
    }
}

// Flushed line by line, so the account appears as the game goes on.
void DemoNarrator::say(const std::string& line) { out_ << line << "\n" << std::flush; }

}  // namespace bt
