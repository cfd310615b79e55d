// QuestManager: runs the quest chain of the quest scene. When enabled it reads the stored
// chain position, prepares the mode-3 quest levels and starts the next quest; it completes and
// fails quests, pays their gold, moves the chain on (15 to 19 s of real time later) and sends
// the quest design events. Actors reach it through `instance`.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "game/quest/Quest.h"

class QuestManager : public bt::Component {
    BT_COMPONENT(QuestManager, bt::Component)
public:
    static inline bt::Ref<QuestManager> instance;

    static constexpr int32_t kQuestGold = 2000;

    std::vector<bt::Ref<Quest>> quests;                 // the chain's templates, index 0 first
    bt::Ref<bt::GameObject> player;                     // the dog
    std::vector<bt::Ref<bt::GameObject>> Enemy_info;    // the HUD's target slots
    bt::Ref<Quest> currentQuest;                        // the running copy, or empty
    int32_t currentQuestID = 0;
    std::vector<bt::Ref<bt::GameObject>> objectstoactive;  // scene groups of the quest levels
    bt::Ref<bt::GameObject> playerstartPosition;        // its transform is where quest 22 puts the dog
    int32_t temp = 0;                                   // gold balance last shown

    void OnQuestCompleted();
    void Failed();

    // The template index the stored position q runs: (q + 1) mod N as a non-negative number;
    // -1 when the chain is empty.
    int32_t template_for(int64_t q) const;

protected:
    void on_enable() override;

private:
    void start_next_quest();
    void direct_start();
    void move_on();
    void report_completion();                        // texts, event and stored position of a completion
    bool create_quest();                             // the next template's copy; false (logged) when none
    void show_group(std::size_t index, int32_t q);   // the one scene group of a quest level
    bt::Routine placement();
    bt::Routine objective_routine();
    bt::Routine fade_routine();
    bt::Routine win_after(float seconds);
    bt::Routine next_quest_after(int seconds);
    void win();
};
