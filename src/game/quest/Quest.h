// Quest: one quest of the chain, on a hidden template that the quest manager copies to start
// it. The running copy sets itself up when enabled (day lighting, its target map and the
// HUD's target display), counts what the world's actors report and tells the manager when
// every target is reached.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "game/core/Animals.h"
#include "game/quest/QuestTarget.h"

class Quest : public bt::Component {
    BT_COMPONENT(Quest, bt::Component)
public:
    std::string objectiveText;
    int32_t currentTargetAchieved = 0;   // reports counted so far
    std::vector<QuestTarget> questTargets;
    std::map<Animals, int32_t> targets;  // per kind, how many are still asked for (may go below 0)
    int32_t target = 0;                  // reports that complete the quest

    // Counts one target of the kind on `animalKilled`'s AnimalType.
    void OnTargetAchieved(bt::GameObject& animalKilled);
    void Set_target_UI();

protected:
    void on_enable() override;

private:
    bt::Routine lighting();
};
