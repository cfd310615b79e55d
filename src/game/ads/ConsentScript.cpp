#include "game/ads/ConsentScript.h"

#include "engine/core/engine.h"
#include "engine/store/settings_store.h"
#include "game/ads/KivAdsManager.h"

BT_REFLECT(ConsentScript) { t.op("InitilizedSDKs", &ConsentScript::InitilizedSDKs); }

void ConsentScript::on_enable() {
    bt::Engine::get().store().set_int("ConsentAccepted", 1);
    if (KivAdsManager::IsInitialized()) return;
    // The player's consent is always given: every advert request asks for personalised adverts.
    KivAdsManager::InitializeAds(true, nullptr);
    invoke("InitilizedSDKs", 2);
}

void ConsentScript::InitilizedSDKs() {
    if (!KivAdsManager::IsInitialized()) KivAdsManager::InitializeAds(true, nullptr);
}
