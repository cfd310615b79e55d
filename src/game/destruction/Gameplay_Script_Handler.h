// Gameplay_Script_Handler: the controller of the destruction scene. When created it builds the
// chosen level from the level table, starts the music, shows the loading overlay and then the
// level's objective; it holds the scene's dialogs and HUD, turns the sky, and runs pause,
// completion, failure, rewards and the adverts around them. Buttons call its operations by name.
//
// Implementation by topic: Gameplay_Script_Handler.cpp (start of the level, sky, fade),
// _hud.cpp (slogans, hit count, secondary objectives), _results.cpp (pause, completion,
// failure, rewarded videos, adverts).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/render/camera.h"
#include "game/effects/Notice.h"
#include "engine/render/material.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class Gameplay_Script_Handler : public bt::Component {
    BT_COMPONENT(Gameplay_Script_Handler, bt::Component)
public:
    static inline bt::Ref<Gameplay_Script_Handler> gsh;

    static constexpr int32_t kCompletionGold = 2000;   // gold on top of the level's coins
    static constexpr int32_t kCoinReward = 500;        // wallet coins at completion and per coin video
    static constexpr float kPausedTimeScale = 0.001f;  // behind the pause and end panels

    // --- level start, HUD and sky
    std::vector<bt::Ref<bt::GameObject>> totalLevels_mode2;  // entry n: level n; entry 0 unused
    bt::Ref<bt::GameObject> totalLevels_Parent_mode2;
    int32_t selectedLevel_Prefs_mode2 = 0;
    std::vector<std::string> objectiveText_mode2;           // entry n - 1: level n
    bt::Ref<bt::GameObject> objective_dailoug;              // text on the first child of its first child
    bt::Ref<bt::GameObject> loadingScreenObject;
    bt::Ref<bt::GameObject> gp_1, gp_2, gp_3;               // on-screen controls
    bt::Ref<bt::GameObject> TP_Dog_control;                 // the dog
    bt::Ref<bt::GameObject> Dog_cam;                        // the dog's camera rig
    bt::Ref<bt::Camera> DogCameraObj;
    bt::Ref<bt::GameObject> Tasks_Panel;
    bt::Ref<bt::GameObject> Skip_canvas;                    // may be absent
    bt::Ref<bt::CanvasGroup> Canvas, Canvas_CF;             // the two HUD canvases
    bt::Ref<bt::GameObject> Total_Coins_obj, Levels_Coins_Obj, Objective_Obj;
    bt::Ref<bt::GameObject> fadeToBlack;                    // carries an animator
    bt::MaterialPtr Day_Skybox, Evening, Raining;
    bt::Ref<bt::GameObject> Directional_light_Sunny, Directional_light_evening, Directional_light_raining;
    bt::Ref<bt::GameObject> Rain_thunderstorm;
    float rotatespeed = 0.4f;                               // sky degrees per second of game time

    // --- secondary objectives
    bt::Ref<bt::GameObject> secObjective_dailoug;           // text on its first child
    int32_t levelTasks = 0;                                 // step counter of taskHandler
    // The dialog's text for each secondary objective number the step counter passes (by
    // number); a number without a text leaves the dialog's text as it is.
    std::vector<std::string> stepObjectives;

    // --- coins, slogans, hit count
    bt::Ref<bt::Text> Total_Coins, Level_Coins;
    bt::Ref<bt::Image> Slogans;                             // slogan template
    bt::Ref<bt::GameObject> Slogan_panel;
    bt::Ref<bt::Image> Hurt_Slogan;                         // hurt message template
    bt::Ref<bt::GameObject> Hurt_panel;
    bt::Ref<bt::Text> Total_count_collisons, Main_Total_count_collisons;
    bt::Ref<bt::GameObject> Hit_count_Object;
    int32_t Total_point_dummy = 0;

    // --- pause, results, rewards
    bt::Ref<bt::GameObject> pause_dailoug, level_fail, level_complete;
    bt::Ref<bt::Text> Coin_Paused_text, Coins_Failed_text, Total_coins_Gp;
    bool level_complete_or_fail_event = false;
    bool level_complete_test = false, level_fail_test = false;  // test switches
    bool isCoins = false;        // a coin video is pending (read-only to scripts)
    bool isSkipLevel = false;    // a skip video is pending (read-only to scripts)
    int32_t coinstemp = 0;       // wallet total after the last +500 (read-only to scripts)
    int32_t coinstemp1 = 0;      // wallet total last shown on pause or failure (read-only)
    std::string rate_page;       // the game's rating page on the store
    bt::Ref<Notice> pageNotice;  // tells the player when the page could not be opened

    // --- level start
    void Ok_dailoug_pressed();
    void Skip_button();
    void Dog_spawn();
    void hide_all_game_play_buttons();
    void show_all_game_play_buttons();
    void hideAllControls();
    void showAllControls();
    void enableLevelCompleteTrigger();
    void initFadeToBlack(float animSpeed);

    // --- HUD
    void Show_Slogn();
    void Show_Hurt_Slogan();
    void Show_Total_collisions(int32_t count, int32_t Total_points, const std::string& Name);
    void ShowSecondaryObjective(const std::string& obj);
    void openSecondaryObjective(int32_t temp);
    void Ok_dailoug_pressedSec();
    void taskHandler(int32_t taskNum);
    // The secondary objective number `taskHandler(taskNum)` opens the dialog with while the
    // step counter is at `step`; 0 when that call opens no dialog.
    static int32_t secondary_objective_number(int32_t taskNum, int32_t step);

    // --- pause, results, rewards
    void pause_game_play();
    void resume_game_play();
    void restart_game_play();
    void home();
    void level_complete_dailoug(float delay);
    void level_fail_dailoug(float time_delay);  // the argument is not used
    void next_button_pressed();
    void showRewardedAd();
    void showRewardedAdforSkipLevel();
    void RewardedVideoComplete();
    void UpdateCoins();
    void UpdateCoinsPaused();
    void UpdateCoinsfail();
    void rateUSButton();
    void not_now_rate();

    // The number `Level_Coins` shows; a text that is not a number is logged and read as 0.
    int32_t level_coins_shown() const;

protected:
    void awake() override;
    void on_enable() override;
    void fixed_update() override;
    void update() override;

private:
    // level start
    void loadNextLevel_mode2(int32_t levelNumber);
    bt::Routine loadScreenDisplay();
    void initializeObjective_Text();
    void objective_text(const std::string& temp);
    bt::Routine disable_game_play_buttons_on_start(float disable_time);
    bt::Routine fade_routine(float animSpeed);
    bt::GameObject* level_entry(int32_t levelNumber) const;  // null (logged) without an entry
    // The level whose objects a step acts on: the played copy once it exists (the table
    // entries are hidden templates, so acting on them would change nothing the player sees).
    bt::GameObject* played_level(int32_t levelNumber) const;
    // HUD
    void flash(const bt::Ref<bt::GameObject>& panel, const bt::Ref<bt::Image>& image);
    bt::Routine sec_obj();
    void objective_textSec(int32_t temp);
    void secondary_text(const std::string& text);
    // results
    void skip_level();
    bt::Routine anim_coins();
    bt::Routine CompleteLevel_mode2(float delay);
    bt::Routine delayedTimeScaler_Pause();
    bt::Routine delayedTimeScaler_CompleteFail();
    void end_adverts();
    void hide_all_banners();
    void show_banner();
    void show_largebanner();
    void show_intersitial();
    void unlock_next_level();
    void stop_music_for_jingle(bool completed);

    bt::RoutineId pause_adverts_ = 0;  // the pending pause advert routine (0: none)
};
