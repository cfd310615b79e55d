/*
 * Starts the advertising SDK through the facade on enabling, unless it is already up, and
 * schedules one delayed check that repeats the attempt.
 */
#include "game/ads/ConsentScript.h"

#include "engine/core/engine.h"
#include "engine/store/settings_store.h"
#include "game/ads/ConsentQuestion.h"
#include "game/ads/KivAdsManager.h"

BT_REFLECT(ConsentScript) { t.op("InitilizedSDKs", &ConsentScript::InitilizedSDKs); }

void ConsentScript::on_enable() {
    bt::Engine::get().store().set_int("ConsentAccepted", 1);
    if (KivAdsManager::IsInitialized()) return;
    // Personalised adverts only after the player said yes to them ("ConsentValue" 2).
    KivAdsManager::InitializeAds(ConsentQuestion::personalised(), nullptr);
    invoke("InitilizedSDKs", 2);
}

void ConsentScript::InitilizedSDKs() {
    // The stored answer is read again, so a choice made during the delay is the one passed on.
    if (!KivAdsManager::IsInitialized()) KivAdsManager::InitializeAds(ConsentQuestion::personalised(), nullptr);
}
