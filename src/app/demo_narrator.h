// DemoNarrator: the headless demo's voice. It tells what happens in play in the player's
// words, one line each ("The dog breaks a box: Break the boxes 2/3, +10 coins", "Level 1
// complete: 115 coins", "Quest 1: ..."), from the game's GameEvents and the scene loads.
#pragma once

#include <ostream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/service.h"
#include "game/core/GameEvents.h"

namespace bt {

class DemoNarrator : public Service {
public:
    // Listens to the engine's GameEvents (a demo without them tells only the scene loads).
    DemoNarrator(Engine& engine, std::ostream& out);

    void scene_built(Scene& scene) override;
    void scene_unloading(Scene& scene) override;

    // The line for one event.
    static std::string line_for(const GameEvents::Event& event);
    // "breaks a box", "eats an apple" ...; the task kind's name for one outside the table.
    static std::string deed(Task_Type type);

private:
    void say(const std::string& line);
    void announce(Scene& scene);  // once per loaded scene

    Engine& engine_;
    std::ostream& out_;
    const Scene* announced_ = nullptr;  // the scene last told; only compared, never followed
};

}  // namespace bt
