/*
 * Compares the HUD's active states and text with the wanted ones on every late update and writes
 * only what differs. The slot pass and the jump pass are independent and keep no state of their
 * own.
 */
#include "game/quest/QuestHudCounters.h"

#include <string>

#include "game/actors/jumpupword.h"
#include "game/quest/QuestManager.h"
#include "game/quest/QuestTargets.h"

BT_REFLECT(QuestHudCounters) {
    t.field("total", &QuestHudCounters::total)
        .field("jumps", &QuestHudCounters::jumps)
        .field("jumpsText", &QuestHudCounters::jumpsText);
}

void QuestHudCounters::late_update() {
    slot_counts();
    jump_count();
}

// Counts the active slots first, because each slot's words depend on the total: one active slot
// hides its words, two show both. Only the children are switched, so the count never changes
// through its own result.
void QuestHudCounters::slot_counts() const {
    QuestManager* manager = QuestManager::instance.get();
    if (!manager) return;
    int shown = 0;
    for (const auto& slot : manager->Enemy_info)
        if (slot && slot->active_self()) ++shown;
    for (const auto& slot : manager->Enemy_info) {
        if (!slot) continue;
        for (std::size_t i = 0; i < slot->child_count(); ++i)
            if (bt::GameObject* words = slot->child(i); words->active_self() != (shown > 1)) words->set_active(shown > 1);
    }
}

void QuestHudCounters::jump_count() {
    const jumpupword* pad = QuestTargets::running_pad();
    if (jumps && jumps->active_self() != (pad != nullptr)) jumps->set_active(pad != nullptr);
    // The total's children are switched, not the panel itself.
    if (total) {
        for (std::size_t i = 0; i < total->child_count(); ++i)
            if (bt::GameObject* words = total->child(i); words->active_self() == (pad != nullptr))
                words->set_active(pad == nullptr);
    }
    if (!pad || !jumpsText) return;
    std::string text = std::to_string(pad->temp) + " / " + std::to_string(jumpupword::kJumps);
    if (jumpsText->text != text) jumpsText->text = std::move(text);
}
