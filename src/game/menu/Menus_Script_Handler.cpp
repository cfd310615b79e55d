/*
 * Runs the main menu: it moves the player from the main screen through mode, level and dog choice
 * by switching panels on and off, then loads a game scene. Choices are carried forward in the
 * settings store and in flags, so that Select_Dog, the last step of each route, can pick the scene
 * without arguments. The level list is redrawn from the stored unlock count, which a rewarded
 * video can raise by one. The same component also starts the menu music and banner, turns the
 * skybox and opens outside pages.
 */
#include "game/menu/Menus_Script_Handler.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/render/render_settings.h"
#include "engine/store/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/KivAdsManager.h"
#include "game/core/GameConstants.h"
#include "game/core/QualityRules.h"
#include "game/core/SoundManager_Script.h"
#include "game/effects/TweenManager.h"

// Scene data and click lists reach these members by the quoted names, so renaming a string cuts
// off whatever refers to it, even though the code still compiles. ismode3 is registered as a
// static field because it belongs to the class: its value is shared by instances and outlives any
// one of them.
BT_REFLECT(Menus_Script_Handler) {
    t.field("Dog_Selection_Panel", &Menus_Script_Handler::Dog_Selection_Panel)
        .field("loadingScreenObject", &Menus_Script_Handler::loadingScreenObject)
        .field("main_menu_screen", &Menus_Script_Handler::main_menu_screen)
        .field("level_selection", &Menus_Script_Handler::level_selection)
        .field("Exit_screen", &Menus_Script_Handler::Exit_screen)
        .field("levelParent_Mode1", &Menus_Script_Handler::levelParent_Mode1)
        .field("levels_Mode1", &Menus_Script_Handler::levels_Mode1)
        .field("point_lights", &Menus_Script_Handler::point_lights)
        .field("_cam", &Menus_Script_Handler::_cam)
        .field("playerPrefUnlockValue_mode1", &Menus_Script_Handler::playerPrefUnlockValue_mode1)
        .field("inLevelSelection_mode1", &Menus_Script_Handler::inLevelSelection_mode1)
        .field("Mode_Selections", &Menus_Script_Handler::Mode_Selections)
        .field("mode3LevelPanel", &Menus_Script_Handler::mode3LevelPanel)
        .field("rewardedAdsButton", &Menus_Script_Handler::rewardedAdsButton)
        .field("modes_rewards", &Menus_Script_Handler::modes_rewards)
        .field("rotatespeed", &Menus_Script_Handler::rotatespeed)
        .field("rateUs_url", &Menus_Script_Handler::rateUs_url)
        .field("moreApps_url", &Menus_Script_Handler::moreApps_url)
        .field("privacy_url", &Menus_Script_Handler::privacy_url)
        .field("facebook_url", &Menus_Script_Handler::facebook_url)
        .field("crossPromo_url", &Menus_Script_Handler::crossPromo_url)
        .field("pageNotice", &Menus_Script_Handler::pageNotice)
        .static_field("ismode3", &Menus_Script_Handler::ismode3)
        .op("playButton", &Menus_Script_Handler::playButton)
        .op("Select_Mode1", &Menus_Script_Handler::Select_Mode1)
        .op("Select_Mode2", &Menus_Script_Handler::Select_Mode2)
        .op("selected_Mode3", &Menus_Script_Handler::selected_Mode3)
        .op("PlayLevel", &Menus_Script_Handler::PlayLevel)
        .op("playLevel3", &Menus_Script_Handler::playLevel3)
        .op("Select_Dog", &Menus_Script_Handler::Select_Dog)
        .op("backbutton_Modeselection", &Menus_Script_Handler::backbutton_Modeselection)
        .op("backButton_levelselection", &Menus_Script_Handler::backButton_levelselection)
        .op("backButton_Dogselection", &Menus_Script_Handler::backButton_Dogselection)
        .op("backButton_mode3Levels", &Menus_Script_Handler::backButton_mode3Levels)
        .op("ExitNo", &Menus_Script_Handler::ExitNo)
        .op("ExitYes", &Menus_Script_Handler::ExitYes)
        .op("rateUSButton", &Menus_Script_Handler::rateUSButton)
        .op("moreAppsButton", &Menus_Script_Handler::moreAppsButton)
        .op("privacyButton_Click", &Menus_Script_Handler::privacyButton_Click)
        .op("Facebook", &Menus_Script_Handler::Facebook)
        .op("tamsel_cp", &Menus_Script_Handler::tamsel_cp)
        .op("level_selection_initaliztion", &Menus_Script_Handler::level_selection_initaliztion)
        .op("levelCheck_mode1", &Menus_Script_Handler::levelCheck_mode1)
        .op("showRewardedAd", &Menus_Script_Handler::showRewardedAd)
        .op("levelUnlockReward", &Menus_Script_Handler::levelUnlockReward)
        .op("hide_all_banners", &Menus_Script_Handler::hide_all_banners)
        .op("show_banner", &Menus_Script_Handler::show_banner)
        .op("Set_OptimisationParameters", &Menus_Script_Handler::Set_OptimisationParameters);
}

namespace {

// Accepts an empty reference, so a scene may leave a screen unassigned and the handlers below
// still run their other steps.
void show(const bt::Ref<bt::GameObject>& screen, bool on) {
    if (screen) screen->set_active(on);
}

bt::SettingsStore& store() { return bt::Engine::get().store(); }

}  // namespace

// ---------------------------------------------------------------- entering the scene

void Menus_Script_Handler::awake() {
    bt::Engine::get().time().set_time_scale(1);
    // The list is rebuilt from the parent's children, which makes child order the level order:
    // child 0 is level 1. Clearing first keeps entries already in the field from shifting that
    // numbering. Without a parent the list stays empty, and PlayLevel then rejects every number.
    levels_Mode1.clear();
    if (levelParent_Mode1)
        for (const auto& child : levelParent_Mode1->children()) levels_Mode1.emplace_back(child.get());
}

void Menus_Script_Handler::on_enable() {
    Set_OptimisationParameters();
    bt::Engine::get().time().set_time_scale(1);
    show(mode3LevelPanel, false);
}

void Menus_Script_Handler::start() {
    if (SoundManager_Script::_instance) {
        SoundManager_Script::_instance->playMusic_Sound(SoundManager_Script::_instance->mmSound);
    } else {
        bt::log("Menus_Script_Handler: no audio service in the menu scene; the menu music is not started");
    }
    start_routine(loading());
}

// Keeps the loading screen up for 4 seconds and asks for the banner only after it has gone. Being
// a routine, it gives control back at the wait, so the menu goes on updating behind the screen.
bt::Routine Menus_Script_Handler::loading() {
    bt::log("Banner Call Sent Now Show Ad = Banner");
    show(loadingScreenObject, true);
    co_await bt::wait_seconds(4);
    show(loadingScreenObject, false);
    hide_all_banners();
    show_banner();
}

void Menus_Script_Handler::Set_OptimisationParameters() { QualityRules::apply_menu(point_lights, _cam.get()); }

// ---------------------------------------------------------------- every frame and step

void Menus_Script_Handler::fixed_update() {
    bt::RenderSettings* settings = bt::RenderSettings::current();
    if (!settings || !settings->skybox) return;
    // The angle is computed from the total time rather than added up step by step, so it does not
    // depend on how often this runs. With rotatespeed 2, for example, it is 20 at 10 seconds and
    // 30 at 15.
    settings->skybox->set_float("_Rotation",
                                static_cast<float>(bt::Engine::get().time().time()) * rotatespeed);
}

// The back key opens the exit question, except while the level list flag is set, when it is only
// logged. The flag is set by Select_Mode2 and cleared by Select_Mode1.
void Menus_Script_Handler::update() {
    bt::Device* device = bt::Engine::get().service<bt::Device>();
    if (!device || !device->back_pressed_this_frame()) return;
    if (inLevelSelection_mode1) bt::log("escape pressed");
    else show(Exit_screen, true);
}

// ---------------------------------------------------------------- screens and modes

void Menus_Script_Handler::show_interstitial() { KivAdsManager::ShowInterstitialAd(); }

void Menus_Script_Handler::playButton() {
    SoundManager_Script::click();
    show(main_menu_screen, false);
    show(Mode_Selections, true);
    show_interstitial();
}

void Menus_Script_Handler::Select_Mode1() {
    SoundManager_Script::click();
    // The same key receives the level number in playLevel3, so writing 0 here removes a quest
    // level picked earlier through the mode-3 panel.
    store().set_int("QuestCompleted", 0);
    show(Mode_Selections, false);
    show(Dog_Selection_Panel, true);
    inLevelSelection_mode1 = false;
}

void Menus_Script_Handler::Select_Mode2() {
    SoundManager_Script::click();
    show(Mode_Selections, false);
    show(level_selection, true);
    // Besides changing what the back key does, this flag is what later makes Select_Dog choose
    // scene 2.
    inLevelSelection_mode1 = true;
    GameConstants::Mode2 = true;
    // Refreshes locks, pulse and video button from the store each time the list is entered, so
    // progress saved since the last visit shows up.
    level_selection_initaliztion();
}

void Menus_Script_Handler::selected_Mode3() {
    SoundManager_Script::click();
    show(Mode_Selections, false);
    show(mode3LevelPanel, true);
}

// A tile's lock is found by position, not by name: it has to remain the first child. A tile with
// no children yields null, which PlayLevel treats as unlocked and levelCheck_mode1 skips.
bt::GameObject* Menus_Script_Handler::lock_of(const bt::GameObject& button) {
    return button.child_count() > 0 ? button.child(0) : nullptr;
}

// Starts nothing itself: it stores the level and opens the dog panel, from where Select_Dog
// carries on. ismode3 is cleared before any check, so even a refused tap cancels an earlier mode-3
// choice.
void Menus_Script_Handler::PlayLevel(int32_t levelNumber) {
    ismode3 = false;
    // Levels count from 1 and the list from 0, so level 1 is element 0, and a 0 let through would
    // index before the start. The list's size is tested apart from kMaxLevel because the scene may
    // hold fewer tiles.
    if (levelNumber > kMaxLevel || levelNumber < 1 || static_cast<std::size_t>(levelNumber) > levels_Mode1.size())
        return;
    const bt::Ref<bt::GameObject>& button = levels_Mode1[static_cast<std::size_t>(levelNumber - 1)];
    if (!button) {
        bt::log("Menus_Script_Handler: the button of level ", levelNumber, " is gone; level not started");
        return;
    }
    // The lock icon's own active state decides whether the level can be played, not the stored
    // count. levelCheck_mode1 must therefore have hidden the icons of open levels first.
    if (bt::GameObject* lock = lock_of(*button); lock && lock->active_self()) return;
    SoundManager_Script::click();
    store().set_int("Selected_level_mode2", levelNumber);
    show(level_selection, false);
    show(Dog_Selection_Panel, true);
}

// Unlike PlayLevel, this applies no range or lock test, so the caller must pass a valid, open
// level.
void Menus_Script_Handler::playLevel3(int32_t levelnumber) {
    SoundManager_Script::click();
    ismode3 = true;
    store().set_int("QuestCompleted", levelnumber);
    show(mode3LevelPanel, false);
    show(Dog_Selection_Panel, true);
}

// The common end of all three modes. Scene 2 needs the level list flag set and ismode3 clear;
// every other combination loads scene 1.
void Menus_Script_Handler::Select_Dog() {
    show_interstitial();
    show(Dog_Selection_Panel, false);
    // A quest level chosen on the mode-3 panel wins over an earlier visit to the level list.
    const int32_t scene = !ismode3 && inLevelSelection_mode1 ? 2 : 1;
    start_routine(delay_Sceneload(scene));
}

// The loading screen goes up before the wait, so it covers the 2.5 seconds as well as the load
// that follows.
bt::Routine Menus_Script_Handler::delay_Sceneload(int32_t sceneIndex) {
    show(loadingScreenObject, true);
    co_await bt::wait_seconds(2.5f);
    bt::Engine::get().load_scene(sceneIndex);
}

void Menus_Script_Handler::backbutton_Modeselection() {
    show(Mode_Selections, false);
    show(main_menu_screen, true);
}

void Menus_Script_Handler::backButton_levelselection() {
    SoundManager_Script::click();
    show(Mode_Selections, true);
    show(level_selection, false);
}

void Menus_Script_Handler::backButton_Dogselection() {
    SoundManager_Script::click();
    show(Dog_Selection_Panel, false);
    show(Mode_Selections, true);
}

void Menus_Script_Handler::backButton_mode3Levels() {
    SoundManager_Script::click();
    show(mode3LevelPanel, false);
    show(Mode_Selections, true);
}

void Menus_Script_Handler::ExitNo() { show(Exit_screen, false); }

void Menus_Script_Handler::ExitYes() {
    if (bt::Device* device = bt::Engine::get().service<bt::Device>()) device->quit();
}

// ---------------------------------------------------------------- outside pages

void Menus_Script_Handler::open_page(const std::string& address, const char* which) {
    bt::Device* device = bt::Engine::get().service<bt::Device>();
    if (!device) return;
    if (address.empty()) {
        bt::log("Menus_Script_Handler: no address set for the ", which, "; nothing opened");
        return;
    }
    // The notice appears only when the device reports that the page did not open. A missing device
    // ends the call silently, and an empty address is only logged.
    if (!device->open_url(address) && pageNotice) pageNotice->show(Notice::kPageNotOpened);
}

void Menus_Script_Handler::rateUSButton() {
    SoundManager_Script::click();
    open_page(rateUs_url, "rating page");
}

void Menus_Script_Handler::moreAppsButton() {
    SoundManager_Script::click();
    open_page(moreApps_url, "developer page");
}

void Menus_Script_Handler::privacyButton_Click() {
    SoundManager_Script::click();
    open_page(privacy_url, "privacy policy");
}

void Menus_Script_Handler::Facebook() { open_page(facebook_url, "social-media page"); }

void Menus_Script_Handler::tamsel_cp() { open_page(crossPromo_url, "cross-promotion page"); }

// ---------------------------------------------------------------- level list

void Menus_Script_Handler::level_selection_initaliztion() {
    bt::Engine::get().time().set_time_scale(1);
    levelCheck_mode1();
}

// Redraws the tiles from the stored count, where a missing key reads as 1 and so leaves level 1
// open. With 3 stored, tiles 0 to 2 are opened, tile 2 pulses and the video button offers level 4.
// Tiles beyond the count are not touched, so their locks must already be showing.
void Menus_Script_Handler::levelCheck_mode1() {
    playerPrefUnlockValue_mode1 = store().get_int("unlockLevel_mode2", 1);
    bt::log("value of mode 2 ", playerPrefUnlockValue_mode1);
    const int32_t unlocked = playerPrefUnlockValue_mode1;
    // The index is cast to a signed type because comparing it unsigned would turn a negative
    // stored count into a huge one and open every tile.
    for (std::size_t i = 0; i < levels_Mode1.size() && static_cast<int64_t>(i) < unlocked; ++i) {
        bt::GameObject* button = levels_Mode1[i].get();
        if (!button) continue;
        if (bt::GameObject* lock = lock_of(*button)) lock->set_active(false);
        if (auto* b = button->get_component<bt::Button>()) b->interactable = true;
        // Every open tile's pulse is switched off first, including the current one. Switching that
        // one back on below counts as a fresh enable, which is what makes TweenManager play again.
        if (auto* pulse = button->get_component<TweenManager>()) pulse->set_enabled(false);
    }
    // The highest unlocked level pulses; past the last level none does.
    const int64_t current = static_cast<int64_t>(unlocked) - 1;
    // A stored 0 gives -1 and is stopped before the cast to an unsigned index; a count larger than
    // the list fails the second test.
    if (current >= 0 && current < static_cast<int64_t>(levels_Mode1.size()))
        if (bt::GameObject* button = levels_Mode1[static_cast<std::size_t>(current)].get())
            if (auto* pulse = button->get_component<TweenManager>()) pulse->set_enabled(true);
    // With every level open the video has nothing left to unlock; otherwise it names the level.
    show(rewardedAdsButton, unlocked < kMaxLevel);
    if (rewardedAdsButton && unlocked >= 1 && unlocked < kMaxLevel)
        if (bt::GameObject* label = rewardedAdsButton->find_child("Label"))
            if (auto* text = label->get_component<bt::Text>()) text->text = "Watch to unlock level " + std::to_string(unlocked + 1);
}

namespace {

// Opens the level after the highest open one; the last level is as far as a video goes.
void unlock_next_level() {
    // Reads the store rather than playerPrefUnlockValue_mode1, so it works without a menu
    // instance. A count below 1 or already at kMaxLevel is left as it is.
    const int32_t unlocked = store().get_int("unlockLevel_mode2", 1);
    if (unlocked >= 1 && unlocked < Menus_Script_Handler::kMaxLevel) store().set_int("unlockLevel_mode2", unlocked + 1);
}

}  // namespace

void Menus_Script_Handler::showRewardedAd() {
    modes_rewards = Rewarded_VideoAd::Rewarded_mode1;
    SoundManager_Script::click();
    // The callback may run after this component is gone, so it holds a reference it can test
    // instead of a bare this pointer.
    bt::Ref<Menus_Script_Handler> self(this);
    KivAdsManager::ShowRewardedAd(
        [self] {
            // Paid even when the menu has gone meanwhile; the list shows it when it opens again.
            if (self) self->levelUnlockReward();
            else unlock_next_level();
        },
        [] {});  // no video to show: nothing opens
}

// The count has to be written before the redraw, since levelCheck_mode1 takes its value from the
// store.
void Menus_Script_Handler::levelUnlockReward() {
    unlock_next_level();
    levelCheck_mode1();
}

// ---------------------------------------------------------------- banners

void Menus_Script_Handler::hide_all_banners() {
    KivAdsManager::HideBannerAd();
    KivAdsManager::HideLargeBanner();
}

// Both banner kinds are hidden first, so a large banner does not stay up beside the new one at the
// top.
void Menus_Script_Handler::show_banner() {
    hide_all_banners();
    KivAdsManager::ShowBannerAd(BannerSize::SmartBanner, BannerPosition::Top);
}
