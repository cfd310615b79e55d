// QuestHudCounters: keeps the quest HUD's counters to one per thing counted. The target slots
// show their own counts only when the quest asks for more than one kind (with one kind the
// quest's total says it all), and a quest that is won on its jump pad shows its jumps, n / 5,
// in place of the target total, which it does not use.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/ui/text.h"

class QuestHudCounters : public bt::Component {
    BT_COMPONENT(QuestHudCounters, bt::Component)
public:
    bt::Ref<bt::GameObject> total;   // the target total's panel: its children are its words
    bt::Ref<bt::GameObject> jumps;   // the jump counter, in the same place
    bt::Ref<bt::Text> jumpsText;     // "n / 5"

protected:
    void late_update() override;

private:
    void slot_counts() const;
    void jump_count();
};
