/*
 * Turns the store's health and the real time into a message or null each frame, then touches label
 * and strip only where they differ.
 */
#include "game/effects/SaveNotice.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/store/settings_store.h"

BT_REFLECT(SaveNotice) {
    t.field("Strip", &SaveNotice::Strip).field("Label", &SaveNotice::Label);
}

const char* SaveNotice::message(const bt::StoreHealth& health, double now) {
    if (health.failing()) return bt::StoreHealth::kCannotSave;
    const auto back = health.recovered_at();
    // After a recovery at 10.0 the message shows at 13.9 and is gone at 14.0.
    if (back && now - *back < kSavingAgainSeconds) return bt::StoreHealth::kSavingAgain;
    return nullptr;
}

void SaveNotice::update() {
    bt::Engine& engine = bt::Engine::get();
    const char* text = message(engine.store().health(), engine.time().real_time());
    if (text && Label && Label->text != text) Label->text = text;
    if (Strip && Strip->active_self() != (text != nullptr)) Strip->set_active(text != nullptr);
}
