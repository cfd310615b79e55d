// The HUD controller's reflection, its registration and enabling, the sky, the banners and
// the quality rule.
//
// Implementation by topic: GamePlayUIHandler.cpp (this), _panels.cpp (pause, leaving, the win
// panel, the quest-completed banner, the coin video), _tongue.cpp (the tongue button, the hint
// steps, the horn panel).
#include "game/quest/GamePlayUIHandler.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/render/render_settings.h"
#include "game/actors/CharacterPickup.h"
#include "game/effects/disableAllObjects.h"
#include "game/ads/KivAdsManager.h"
#include "game/core/QualityRules.h"
#include "game/core/SoundManager_Script.h"

namespace {
// An unset material reads as an empty name instead of being dereferenced.
std::string material_name(const bt::MaterialPtr& m) { return m ? m->name : std::string(); }

// Skips references the scene left unset, so callers need no null check of their own.
void show(const bt::Ref<bt::GameObject>& object, bool on) {
    if (object) object->set_active(on);
}
}  // namespace

// Day_Skybox is exposed only as its material's name, through a computed entry. isCoins is readonly
// because RewardedVideoComplete can be called by name and pays only while that flag is set; a
// writable flag would let a script unlock the coins.
BT_REFLECT(GamePlayUIHandler) {
    using G = GamePlayUIHandler;
    t.static_field("GPH", &G::GPH)
        .field("jumpbtn", &G::jumpbtn)
        .field("nexttaskupdate", &G::nexttaskupdate)
        .field("disableobect", &G::disableobect)
        .field("charpickup", &G::charpickup)
        .field("toungebutton", &G::toungebutton)
        .field("hornPanel", &G::hornPanel)
        .field("isToungeButtonPressed", &G::isToungeButtonPressed)
        .field("ispickup", &G::ispickup)
        .field("QuestCompleted_UI", &G::QuestCompleted_UI)
        .field("LevelnoText", &G::LevelnoText)
        .field("QuestnoText", &G::QuestnoText)
        .field("Objective_text_Obj", &G::Objective_text_Obj)
        .field("ObjectiveText", &G::ObjectiveText)
        .field("Questinfo", &G::Questinfo)
        .field("RewardOnDeath", &G::RewardOnDeath)
        .field("Total_AnimalsEnemy", &G::Total_AnimalsEnemy)
        .field("Animals_Remaining", &G::Animals_Remaining)
        .field("EnemyHealth", &G::EnemyHealth)
        .field("EnemyHealthBar", &G::EnemyHealthBar)
        .field("Paused_Panel", &G::Paused_Panel)
        .field("Control_Canvas", &G::Control_Canvas)
        .field("Shooter_Health", &G::Shooter_Health)
        .field("Fadein_out", &G::Fadein_out)
        .field("Directional_light_Night", &G::Directional_light_Night)
        .field("Directional_light_raining", &G::Directional_light_raining)
        .field("Directional_light_Sunny", &G::Directional_light_Sunny)
        .field("Directional_light_evening", &G::Directional_light_evening)
        .computed<std::string>("Day_Skybox", [](const G& g) { return material_name(g.Day_Skybox); })
        .field("Rain_thunderstorm", &G::Rain_thunderstorm)
        .field("Mypickups", &G::Mypickups)
        .field("MainCamera", &G::MainCamera)
        .field("terrain", &G::terrain)
        .field("Pointlights", &G::Pointlights)
        .field("Gold_stars_UI", &G::Gold_stars_UI)
        .field("tempcount", &G::tempcount)
        .field("rotatespeed", &G::rotatespeed)
        .field("coinstemp", &G::coinstemp)
        .field("coinsText", &G::coinsText)
        .field("winPanel", &G::winPanel)
        .readonly("isCoins", &G::isCoins)
        // operations
        .op("tougebuttonPressed", &G::tougebuttonPressed)
        .op("showRewardedAd", &G::showRewardedAd)
        .op("Home", &G::Home)
        .op("Resume", &G::Resume)
        .op("Pause", &G::Pause)
        .op("Restart", &G::Restart)
        .op("nextButtonpressed", &G::nextButtonpressed)
        .op("setTask", &G::setTask)
        .op("hornSelection", &G::hornSelection)
        .op("setValue", &G::setValue)
        .op("RewardedVideoComplete", &G::RewardedVideoComplete)
        .op("noInternet", &G::noInternet)
        .op("Set_OptimisationParameters", &G::Set_OptimisationParameters);
}

// --------------------------------------------------------------- creation and enabling

void GamePlayUIHandler::awake() {
    // Overwrites the reference unconditionally, so after Restart reloads the scene the new HUD is
    // the one that hornselection and PlayerDeath reach.
    GPH = bt::Ref<GamePlayUIHandler>(this);
    // The farm has its own music, as the town and the menu have theirs.
    if (SoundManager_Script* sound = SoundManager_Script::_instance.get()) sound->playMusic_Sound(sound->farmSound);
}

// Puts the HUD into its opening state: normal speed, no tongue cycle, panels and hint hidden, top
// banner showing.
void GamePlayUIHandler::on_enable() {
    Set_OptimisationParameters();
    // Pause leaves the scale at 0.001 and hornSelection at 0, and Restart loads the scene without
    // restoring it, so normal speed is set here.
    bt::Engine::get().time().set_time_scale(1);
    show(toungebutton, false);
    // While this is false, the next press of the tongue button starts a carry; while it is true, a
    // press ends one.
    isToungeButtonPressed = false;
    // Cleared with the press flag, because tougebuttonPressed moves the hint on whenever a cycle
    // ends with ispickup set.
    ispickup = false;
    show(hornPanel, false);
    if (nexttaskupdate) nexttaskupdate->game_object().set_active(false);
    show(winPanel, false);
    show(jumpbtn, false);
    hide_all_banners();
    show_banner();
}

// Runs at each enabling and can also be called by name. References that are unset reach the
// quality rule as null.
void GamePlayUIHandler::Set_OptimisationParameters() {
    QualityRules::apply_quest_hud(MainCamera.get(), Mypickups.get(), terrain.get());
}

// With two templates, indexes 0 and 1 are valid, while -1 or 2 logs and gives null. An entry that
// exists but is unset also gives null, without a log line, so callers must check the result either
// way.
bt::GameObject* GamePlayUIHandler::reward_on_death(int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= RewardOnDeath.size()) {
        bt::log("GamePlayUIHandler: RewardOnDeath has no entry ", index, " (it holds ", RewardOnDeath.size(), ")");
        return nullptr;
    }
    return RewardOnDeath[static_cast<std::size_t>(index)].get();
}

// --------------------------------------------------------------- the sky

void GamePlayUIHandler::fixed_update() {
    bt::RenderSettings* render = bt::RenderSettings::current();
    if (!render || !render->skybox) return;
    // The angle is worked out from the total game time rather than added up step by step, so a
    // missed step causes no drift. At 0.4, a time of 100 gives 40 and a time of 1000 gives 400,
    // since nothing wraps it at 360.
    render->skybox->set_float("_Rotation", static_cast<float>(bt::game_time().time()) * rotatespeed);
}

// --------------------------------------------------------------- banners and interstitials

void GamePlayUIHandler::hide_all_banners() {
    KivAdsManager::HideBannerAd();
    KivAdsManager::HideLargeBanner();
}

// Clears both banner kinds first, so the large one that Pause put up is gone when Resume brings
// back the top banner.
void GamePlayUIHandler::show_banner() {
    hide_all_banners();
    KivAdsManager::ShowBannerAd(BannerSize::SmartBanner, BannerPosition::Top);
}

// The counterpart for Pause: the top banner is hidden before the rectangle is requested, which
// keeps the two from showing together.
void GamePlayUIHandler::show_largebanner() {
    hide_all_banners();
    KivAdsManager::ShowRectBanner(BannerSize::MediumRectangle, BannerPosition::BottomRight);
}

// Leaves the banners alone; a caller that wants a different banner, as Pause does, has to switch
// it separately.
void GamePlayUIHandler::show_intersitial() { KivAdsManager::ShowInterstitialAd(); }
