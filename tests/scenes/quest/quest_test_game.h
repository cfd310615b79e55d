// A test-only game for the quest scene: an engine with the services the scene uses, a
// stand-in for the menu scene (the audio service and the wallet) and scene 1 built from the
// shipped content.
#pragma once

#include <memory>

#include "engine/core/engine.h"
#include "scenes/content/game_content.h"

namespace bt::test {

class QuestTestGame {
public:
    static constexpr int kEmptyScene = 99;

    QuestTestGame();
    ~QuestTestGame();

    Engine& engine() { return *engine_; }
    const GameContent& content() const { return content_; }

    // Store the chain position, set the mode-3 flag, load scene 1 and run one frame.
    void start(int quest_completed, bool mode3 = false);

private:
    GameContent content_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace bt::test
