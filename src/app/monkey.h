// Monkey: `barktown --headless --monkey N --seed S` plays N random actions a player could do
// (MonkeyPlayer) over the whole game, from its launch on a data folder, and checks after each
// one what must always hold (MonkeyInvariants). When the player closes or quits the game it is
// launched again on the same folder, as a player would: the settings store is reopened and
// the game's statics start from their values at process start.
//
// It prints the seed first, and on a broken invariant the action that broke it, the actions
// before it and the command that replays the run: the same seed and count play the same
// actions on a fresh folder.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "app/monkey_player.h"
#include "engine/core/engine.h"
#include "engine/core/value.h"
#include "scenes/content/game_content.h"

namespace bt {

struct FieldInfo;

struct MonkeyOptions {
    int64_t actions = 0;
    uint64_t seed = 0;
    std::filesystem::path data_dir;
    std::optional<int> device_memory_mb;
    bool trace = false;  // print every action as it is done
};

class Monkey {
public:
    Monkey(MonkeyOptions options, const GameContent& content, std::ostream& out);
    ~Monkey();

    // 0: every invariant held; 1: one broke (reported); 3: the settings store could not be opened.
    int run();

private:
    bool launch(std::string& why);
    void shut_down();
    void restore_statics();
    int report_broken(int64_t action, const std::string& what, const std::string& broken) const;

    MonkeyOptions options_;
    const GameContent& content_;
    std::ostream& out_;
    std::mt19937_64 random_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<MonkeyPlayer> player_;

    struct SavedStatic {
        const FieldInfo* field;
        Value value;
    };
    std::vector<SavedStatic> statics_at_start_;
    std::deque<std::string> recent_;  // the last actions, for the report
    int64_t launches_ = 0;
    MonkeyPlayer::Tally done_;            // the players of earlier launches
    int64_t unrequested_adverts_ = 0;     // interstitials and rewarded interstitials shown, every launch
    std::vector<int64_t> scene_entries_;  // by build index
};

}  // namespace bt
