// QuestAutopilot: the demo's pilot on the quest scene's dog. While a quest runs it walks the
// dog over the navigation mesh to the nearest actor or collectable the quest still asks for,
// bites enemies until they fall, works the tongue button for carried collectables and waits
// out the direct counts, then moves on to the next target (and the next quest, when asked to
// keep playing).
#pragma once

#include <cstdint>
#include <set>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "game/quest/Quest.h"

class AnimalType;

class QuestAutopilot : public bt::Component {
    BT_COMPONENT(QuestAutopilot, bt::Component)
public:
    static constexpr float kBiteReach = 2.2f;  // metres: close enough to bite an enemy
    static constexpr float kCloseIn = 1.2f;    // metres: nearer than this the dog stays put

    bool run = true;            // run rather than walk
    bool playing = false;       // read-only to scripts
    bt::Ref<bt::GameObject> heading_for;  // the target now walked to (read-only to scripts)

    void play_quests();  // from now on, every quest that runs
    void play_quest();   // the quest running now, to its end
    void stop();

protected:
    void fixed_update() override;

private:
    AnimalType* pick_target();
    bool wanted(const AnimalType& actor) const;
    void work_on(bt::GameObject& target);
    std::set<const bt::Object*> done_;  // direct counts already started
    bool one_quest_ = false;
    bt::Ref<Quest> quest_;              // the quest play_quest() plays
};
