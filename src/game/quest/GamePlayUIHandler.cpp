// The HUD controller's reflection, its registration and enabling, the sky, the banners and
// the quality rule.
//
// Implementation by topic: GamePlayUIHandler.cpp (this), _panels.cpp (pause, leaving, the win
// panel, the quest-completed banner, the coin video), _tongue.cpp (the tongue button, the hint
// steps, the horn panel).
#include "game/quest/GamePlayUIHandler.h"

#include <iterator>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/render/render_settings.h"
#include "game/actors/CharacterPickup.h"
#include "game/ads/KivAdsManager.h"

namespace {
std::string material_name(const bt::MaterialPtr& m) { return m ? m->name : std::string(); }

void show(const bt::Ref<bt::GameObject>& object, bool on) {
    if (object) object->set_active(on);
}

// What the quest scene draws, by the device's memory (MB): far clip, pickups, terrain detail.
struct QualityTier {
    int max_mb;
    float far_clip;
    bool pickups;
    float pixel_error;
};
constexpr QualityTier kTiers[] = {
    {2048, 170.0f, false, 200.0f},
    {3072, 300.0f, true, 200.0f},
    {4096, 600.0f, true, 100.0f},
    {0, 1000.0f, true, 50.0f},  // anything above
};

const QualityTier& tier_for(int mb) {
    for (const QualityTier& t : kTiers)
        if (t.max_mb > 0 && mb <= t.max_mb) return t;
    return kTiers[std::size(kTiers) - 1];
}
}  // namespace

BT_REFLECT(GamePlayUIHandler) {
    using G = GamePlayUIHandler;
    t.static_field("GPH", &G::GPH)
        .field("jumpbtn", &G::jumpbtn)
        .field("nexttaskupdate", &G::nexttaskupdate)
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

void GamePlayUIHandler::awake() { GPH = bt::Ref<GamePlayUIHandler>(this); }

void GamePlayUIHandler::on_enable() {
    Set_OptimisationParameters();
    bt::Engine::get().time().set_time_scale(1);
    show(toungebutton, false);
    isToungeButtonPressed = false;
    ispickup = false;
    show(hornPanel, false);
    if (nexttaskupdate) nexttaskupdate->game_object().set_active(false);
    show(winPanel, false);
    show(jumpbtn, false);
    hide_all_banners();
    show_banner();
}

void GamePlayUIHandler::Set_OptimisationParameters() {
    bt::Device* device = bt::Engine::get().service<bt::Device>();
    if (!device) {
        bt::log("GamePlayUIHandler: no device service; the scene keeps its quality settings");
        return;
    }
    const QualityTier& tier = tier_for(device->memory_mb());
    if (MainCamera) MainCamera->far_clip_plane = tier.far_clip;
    show(Mypickups, tier.pickups);
    if (terrain) terrain->pixel_error = tier.pixel_error;
}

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
    render->skybox->set_float("_Rotation", static_cast<float>(bt::game_time().time()) * rotatespeed);
}

// --------------------------------------------------------------- banners and interstitials

void GamePlayUIHandler::hide_all_banners() {
    KivAdsManager::HideBannerAd();
    KivAdsManager::HideLargeBanner();
}

void GamePlayUIHandler::show_banner() {
    hide_all_banners();
    KivAdsManager::ShowBannerAd(BannerSize::SmartBanner, BannerPosition::Top);
}

void GamePlayUIHandler::show_largebanner() {
    hide_all_banners();
    KivAdsManager::ShowRectBanner(BannerSize::MediumRectangle, BannerPosition::BottomRight);
}

void GamePlayUIHandler::show_intersitial() { KivAdsManager::ShowInterstitialAd(); }
