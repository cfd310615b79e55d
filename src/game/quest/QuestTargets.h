// QuestTargets: what the running quest still asks for. Each frame it lights the actors and
// collectables of the kinds the quest still wants that can still be counted (their
// TargetGlow), puts out every other one, and points the HUD's hint at the nearest of them
// from the dog. A quest with nothing left to find but its jump pad points the hint at the pad
// until its jumps begin. Between quests the hint hides.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

class AnimalType;
class Quest;
class jumpupword;
class TargetPointer;

class QuestTargets : public bt::Component {
    BT_COMPONENT(QuestTargets, bt::Component)
public:
    bt::Ref<TargetPointer> pointer;      // the HUD's hint
    bt::Ref<bt::GameObject> player;      // the dog
    bt::Ref<bt::GameObject> nearest;     // what the hint points at (read-only to scripts)
    int32_t open = 0;                    // targets lit now (read-only to scripts)

    // Still there to be counted: a living enemy, or a collectable not yet taken or counting.
    static bool available(const AnimalType& actor);
    // Of a kind `quest` still asks for, and available.
    static bool wanted(const Quest& quest, const AnimalType& actor);
    // The jump pad of the running quest, when it has one and it is out; else none.
    static jumpupword* running_pad();

protected:
    void update() override;
    void on_disable() override;
};
