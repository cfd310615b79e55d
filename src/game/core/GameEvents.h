// GameEvents: what happens in play, for whoever wants to tell it (the headless demo narrates
// from it). The game only reports; nothing in the game listens. Installed by the app; without
// it the reports go nowhere.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/service.h"
#include "game/core/Task_Type.h"

class GameEvents : public bt::Service {
public:
    struct PropHit {             // the dog's first hit on a destructible object
        Task_Type type = Task_Type::Break_Boxes;
        int32_t reward = 0;      // coins paid; 0 or less pays nothing
        bool counted = false;    // the level has a task of the type; the fields below are its
        std::string task;
        int32_t done = 0;
        int32_t target = 0;
    };
    struct LevelEnded {
        int32_t level = 0;
        bool won = false;
        int32_t coins = 0;       // the level's coins
    };
    struct QuestStarted {
        int32_t quest = 0;
        std::string objective;
    };
    struct QuestEnded {
        int32_t quest = 0;
        bool won = false;
    };
    using Event = std::variant<PropHit, LevelEnded, QuestStarted, QuestEnded>;
    using Listener = std::function<void(const Event&)>;

    void listen(Listener listener);
    void report(const Event& event) const;
    // To the running engine's GameEvents, when it has one.
    static void tell(const Event& event);

private:
    std::vector<Listener> listeners_;
};
