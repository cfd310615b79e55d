// Level_Model_Destruction: the level component on each level object of the destruction table.
// The copy that is played registers itself as `instance`; when enabled it turns the sky after a
// moment and announces its task list; it starts the level (cutscene or straight to the dog),
// counts hits per task and completes the level once every task is done.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "game/core/Task_Type.h"
#include "game/destruction/Task_Model.h"

class Level_Model_Destruction : public bt::Component {
    BT_COMPONENT(Level_Model_Destruction, bt::Component)
public:
    static inline bt::Ref<Level_Model_Destruction> instance;

    static constexpr float kSkyDelay = 3.2f;     // scaled seconds before the level's sky is set
    static constexpr float kCutsceneFarClip = 350;

    // Sky: the first set, in this order, wins; none keeps the scene's.
    bool isDayMode = false;
    bool isEvening = false;
    bool isRaining = false;
    bool DogLevel = true;                  // the level places the dog at its start point
    bool isCutscene = false;
    float Cutscene_delay = 0;              // seconds of real time
    bt::Ref<bt::GameObject> Cutscene;
    std::vector<Task_Model> Tasks;         // in display order
    std::vector<std::string> secObjective_mode2;  // secondary objectives, in the order shown
    int32_t secObjID = 0;                  // next secondary objective (read-only to scripts)

    void Start_Level();
    void Skip();
    void Spawn_Player();
    void ExecuteTask(Task_Type task_Type);
    void CheckLevelComplete();
    void ShowSecondaryObjective();

protected:
    void awake() override;
    void on_enable() override;

private:
    bt::Routine Start_cutscene();
    bt::Routine delay_setsky();
    static std::string FormatObjective(Task_Type task_Type);
    void ShowTaskObjectives();
    static void set_hud_alpha(float alpha);
};
