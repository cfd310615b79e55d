// Menus_Script_Handler: the menu scene's controller. It drives the screens (loading overlay,
// main menu, mode selection, destruction level list, quest-level panel, dog panel, exit
// dialog), hands the player's choices to the game scenes through the store and the static
// flags, opens the outside pages, turns the sky and places the menu's adverts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/render/camera.h"
#include "game/effects/Notice.h"

// The pending reward of the level list's video button.
enum class Rewarded_VideoAd : int32_t { Rewarded_mode1 = 0 };

class Menus_Script_Handler : public bt::Component {
    BT_COMPONENT(Menus_Script_Handler, bt::Component)
public:
    static inline bool ismode3 = false;  // a quest level was chosen on the mode-3 panel

    static constexpr int kMaxLevel = 10;

    bt::Ref<bt::GameObject> Dog_Selection_Panel;
    bt::Ref<bt::GameObject> loadingScreenObject;
    bt::Ref<bt::GameObject> main_menu_screen;
    bt::Ref<bt::GameObject> level_selection;
    bt::Ref<bt::GameObject> Exit_screen;
    bt::Ref<bt::GameObject> levelParent_Mode1;
    std::vector<bt::Ref<bt::GameObject>> levels_Mode1;  // the children of levelParent_Mode1, level 1 first
    std::vector<bt::Ref<bt::GameObject>> point_lights;
    bt::Ref<bt::Camera> _cam;
    int32_t playerPrefUnlockValue_mode1 = 0;  // unlocked levels as the last refresh read them
    bool inLevelSelection_mode1 = false;
    bt::Ref<bt::GameObject> Mode_Selections;
    bt::Ref<bt::GameObject> mode3LevelPanel;  // may be absent
    bt::Ref<bt::GameObject> rewardedAdsButton;
    Rewarded_VideoAd modes_rewards = Rewarded_VideoAd::Rewarded_mode1;
    float rotatespeed = 0.4f;  // sky turn, degrees per second of game time

    // Outside pages, one per link.
    std::string rateUs_url;       // this game's store page
    std::string moreApps_url;     // the maker's developer page
    std::string privacy_url;      // the privacy policy
    std::string facebook_url;     // the maker's social-media page
    std::string crossPromo_url;   // another game's store page
    bt::Ref<Notice> pageNotice;   // tells the player when a page could not be opened

    void playButton();
    void Select_Mode1();
    void Select_Mode2();
    void selected_Mode3();
    void PlayLevel(int32_t levelNumber);
    void playLevel3(int32_t levelnumber);
    void Select_Dog();
    void backbutton_Modeselection();
    void backButton_levelselection();
    void backButton_Dogselection();
    void backButton_mode3Levels();  // from the quest-level panel back to the modes
    void ExitNo();
    void ExitYes();
    void rateUSButton();
    void moreAppsButton();
    void privacyButton_Click();
    void Facebook();
    void tamsel_cp();
    void level_selection_initaliztion();
    void levelCheck_mode1();
    void showRewardedAd();      // the level list's video: watched to its end it opens the next level
    void levelUnlockReward();   // what that video pays; the button hides once every level is open
    void hide_all_banners();
    void show_banner();
    // The memory-tier rule (QualityRules::apply_menu): point lights, camera, quality level.
    void Set_OptimisationParameters();

protected:
    void awake() override;
    void on_enable() override;
    void start() override;
    void fixed_update() override;
    void update() override;

private:
    bt::Routine delay_Sceneload(int32_t sceneIndex);
    bt::Routine loading();
    static void show_interstitial();
    void open_page(const std::string& address, const char* which);
    // The lock icon of a level button: its first child (null when it has none).
    static bt::GameObject* lock_of(const bt::GameObject& button);
};
