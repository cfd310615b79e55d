// GamePlayUIHandler: the HUD controller of the quest scene and its directory of shared
// references (`GPH`): pause, the quest levels' win panel and coins, the tongue button cycle,
// the horn panel, the hint steps of the quest levels, banners and interstitials, and the
// turning sky. Buttons call its operations by name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/terrain.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/quest/nextTaskupdate.h"

class CharacterPickup;
class disableAllObjects;

class GamePlayUIHandler : public bt::Component {
    BT_COMPONENT(GamePlayUIHandler, bt::Component)
public:
    static inline bt::Ref<GamePlayUIHandler> GPH;

    static constexpr int32_t kCoinReward = 500;        // win of a quest level, and per coin video
    static constexpr float kPausedTimeScale = 0.001f;
    static constexpr float kCarrySeconds = 10.0f;      // the tongue button's carry, scaled time

    bt::Ref<bt::GameObject> jumpbtn;
    bt::Ref<nextTaskupdate> nexttaskupdate;
    bt::Ref<disableAllObjects> disableobect;  // the world hiding that the full-screen panels ask for
    bt::Ref<CharacterPickup> charpickup;
    bt::Ref<bt::GameObject> toungebutton;
    bt::Ref<bt::GameObject> hornPanel;
    bool isToungeButtonPressed = false;
    bool ispickup = false;
    bt::Ref<bt::GameObject> QuestCompleted_UI;
    bt::Ref<bt::Text> LevelnoText, QuestnoText;
    bt::Ref<bt::GameObject> Objective_text_Obj;
    bt::Ref<bt::Text> ObjectiveText;
    bt::Ref<bt::GameObject> Questinfo;
    std::vector<bt::Ref<bt::GameObject>> RewardOnDeath;  // at least two templates
    bt::Ref<bt::Text> Total_AnimalsEnemy, Animals_Remaining;
    bt::Ref<bt::GameObject> EnemyHealth;
    bt::Ref<bt::Image> EnemyHealthBar;
    bt::Ref<bt::GameObject> Paused_Panel;
    bt::Ref<bt::GameObject> Control_Canvas;
    bt::Ref<bt::GameObject> Shooter_Health;
    bt::Ref<bt::GameObject> Fadein_out;
    bt::Ref<bt::GameObject> Directional_light_Night, Directional_light_raining, Directional_light_Sunny,
        Directional_light_evening;
    bt::MaterialPtr Day_Skybox;
    bt::Ref<bt::GameObject> Rain_thunderstorm;
    bt::Ref<bt::GameObject> Mypickups;
    bt::Ref<bt::Camera> MainCamera;
    bt::Ref<bt::Terrain> terrain;
    std::vector<bt::Ref<bt::GameObject>> Pointlights;
    bt::Ref<bt::GameObject> Gold_stars_UI;   // child 0 carries the gold text
    int32_t tempcount = 0;                   // hint steps shown in this quest level
    float rotatespeed = 0.4f;
    int32_t coinstemp = 0;
    bt::Ref<bt::Text> coinsText;
    bt::Ref<bt::GameObject> winPanel;
    bool isCoins = false;                    // a coin video is pending (read-only to scripts)

    // --- buttons
    void tougebuttonPressed();
    void showRewardedAd();
    void Home();
    void Resume();
    void Pause();
    void Restart();
    void nextButtonpressed();

    // --- called by the quest and actor components
    void setTask();
    void hornSelection();
    void setValue();
    bt::Routine delay_questCompleted();  // runs on the quest manager
    void RewardedVideoComplete();
    void noInternet();
    void Set_OptimisationParameters();

    // RewardOnDeath[index], or null with a log line when there is no such entry.
    bt::GameObject* reward_on_death(int32_t index) const;

protected:
    void awake() override;
    void on_enable() override;
    void fixed_update() override;

private:
    bt::Routine carry();
    void hide_all_banners();
    void show_banner();
    void show_largebanner();
    void show_intersitial();

    bt::RoutineId carry_ = 0;         // the running carry (0: none)
};
