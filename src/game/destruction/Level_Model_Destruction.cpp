/*
 * Runs one level from enabling to completion. Enabling starts the delayed sky routine and
 * announces the tasks through EventManager, so that a listener can build rows for them.
 * Start_Level then plays the cutscene routine or goes straight to Spawn_Player, and Skip cuts the
 * cutscene short. During play ExecuteTask hands a hit to a task, and a task that completes calls
 * back into CheckLevelComplete through the static instance. The HUD, skies and lights come from
 * Gameplay_Script_Handler::gsh, which may be null and is tested wherever it is used.
 */
#include "game/destruction/Level_Model_Destruction.h"

#include "engine/core/engine.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/ui/canvas_group.h"
#include "game/destruction/EventManager.h"
#include "game/destruction/Gameplay_Script_Handler.h"

BT_REFLECT(Level_Model_Destruction) {
    t.static_field("instance", &Level_Model_Destruction::instance)
        .field("isDayMode", &Level_Model_Destruction::isDayMode)
        .field("isEvening", &Level_Model_Destruction::isEvening)
        .field("isRaining", &Level_Model_Destruction::isRaining)
        .field("DogLevel", &Level_Model_Destruction::DogLevel)
        .field("isCutscene", &Level_Model_Destruction::isCutscene)
        .field("Cutscene_delay", &Level_Model_Destruction::Cutscene_delay)
        .field("Cutscene", &Level_Model_Destruction::Cutscene)
        .field("Tasks", &Level_Model_Destruction::Tasks)
        .field("secObjective_mode2", &Level_Model_Destruction::secObjective_mode2)
        .readonly("secObjID", &Level_Model_Destruction::secObjID)
        .op("Start_Level", &Level_Model_Destruction::Start_Level)
        .op("Skip", &Level_Model_Destruction::Skip)
        .op("Spawn_Player", &Level_Model_Destruction::Spawn_Player)
        .op("ExecuteTask", &Level_Model_Destruction::ExecuteTask)
        .op("CheckLevelComplete", &Level_Model_Destruction::CheckLevelComplete)
        .op("ShowSecondaryObjective", &Level_Model_Destruction::ShowSecondaryObjective);
}

// A copy that awakes later takes over the reference, so callers going through instance reach the
// newest one.
void Level_Model_Destruction::awake() { instance = bt::Ref<Level_Model_Destruction>(this); }

void Level_Model_Destruction::on_enable() {
    start_routine(delay_setsky());
    ShowTaskObjectives();
}

// --------------------------------------------------------------- start of the level

void Level_Model_Destruction::Start_Level() {
    if (isCutscene)
        start_routine(Start_cutscene());
    else
        Spawn_Player();
}

// Both canvases get the same alpha, 0 for the cutscene and 1 for play. Their objects stay active,
// and either canvas may be absent.
void Level_Model_Destruction::set_hud_alpha(float alpha) {
    Gameplay_Script_Handler* gsh = Gameplay_Script_Handler::gsh.get();
    if (!gsh) return;
    if (gsh->Canvas) gsh->Canvas->set_alpha(alpha);
    if (gsh->Canvas_CF) gsh->Canvas_CF->set_alpha(alpha);
}

bt::Routine Level_Model_Destruction::Start_cutscene() {
    if (auto* gsh = Gameplay_Script_Handler::gsh.get(); gsh && gsh->Skip_canvas) gsh->Skip_canvas->set_active(true);
    if (Cutscene) Cutscene->set_active(true);
    set_hud_alpha(0);
    // Real time, so a changed time scale does not stretch or freeze the cutscene.
    co_await bt::wait_real_seconds(Cutscene_delay);
    if (Cutscene) Cutscene->set_active(false);
    // Fetched again, because the handler may have gone during the wait.
    if (Gameplay_Script_Handler* gsh = Gameplay_Script_Handler::gsh.get()) {
        if (gsh->Skip_canvas) gsh->Skip_canvas->set_active(false);
        if (gsh->DogCameraObj) gsh->DogCameraObj->far_clip_plane = kCutsceneFarClip;
    }
    set_hud_alpha(1);
    Spawn_Player();
}

void Level_Model_Destruction::Skip() {
    // Also the sky routine if it still waits, and so the dog is never spawned twice.
    stop_all_routines();
    if (Cutscene) Cutscene->set_active(false);
    set_hud_alpha(1);
    Spawn_Player();
}

// The cutscene, the skip and the direct start all end here. With DogLevel off the task panel still
// opens, but no dog is spawned.
void Level_Model_Destruction::Spawn_Player() {
    Gameplay_Script_Handler* gsh = Gameplay_Script_Handler::gsh.get();
    if (!gsh) return;
    if (gsh->Tasks_Panel) gsh->Tasks_Panel->set_active(true);
    if (DogLevel) gsh->Dog_spawn();
}

// --------------------------------------------------------------- sky

namespace {
// Switches the Light component and leaves its object active; an absent object or one without a
// Light is passed over.
void light(const bt::Ref<bt::GameObject>& object, bool on) {
    if (!object) return;
    if (auto* l = object->get_component<bt::Light>()) l->set_enabled(on);
}
}  // namespace

bt::Routine Level_Model_Destruction::delay_setsky() {
    co_await bt::wait_seconds(kSkyDelay);
    Gameplay_Script_Handler* gsh = Gameplay_Script_Handler::gsh.get();
    // Tested after the wait, so the handler and the flags are read as they are then, not as they
    // were on enabling.
    if (!gsh || !(isDayMode || isEvening || isRaining)) co_return;
    bt::RenderSettings* render = bt::RenderSettings::current();
    // The last branch can only mean rain, since the check above let at least one flag through.
    // With isEvening and isRaining both set, the evening sky and light are chosen and the storm
    // stays untouched.
    const bt::MaterialPtr& sky = isDayMode ? gsh->Day_Skybox : isEvening ? gsh->Evening : gsh->Raining;
    if (render) render->skybox = sky;
    // The three conditions exclude each other, so one light is turned on and the other two are
    // turned off, whatever state the scene left them in.
    light(gsh->Directional_light_Sunny, isDayMode);
    light(gsh->Directional_light_evening, !isDayMode && isEvening);
    light(gsh->Directional_light_raining, !isDayMode && !isEvening);
    if (!isDayMode && !isEvening && gsh->Rain_thunderstorm) gsh->Rain_thunderstorm->set_active(true);
}

// --------------------------------------------------------------- tasks

std::string Level_Model_Destruction::FormatObjective(Task_Type task_Type) {
    return std::string(task_objective_text(task_Type));
}

// The list points into Tasks itself, which lets a listener link a row to the real task. The
// pointers hold only while Tasks is not resized or reallocated.
void Level_Model_Destruction::ShowTaskObjectives() {
    std::vector<Task_Model*> list;
    list.reserve(Tasks.size());
    for (Task_Model& task : Tasks) {
        // Filled before the event fires, because ListCreator copies this text into the row while
        // handling it.
        task.objectiveText = FormatObjective(task.taskType);
        list.push_back(&task);
    }
    EventManager::DoFireObjectiveInitializedEvent(list);
}

void Level_Model_Destruction::ExecuteTask(Task_Type task_Type) {
    // Only the first task of a kind ever counts, also once it is completed.
    for (Task_Model& task : Tasks)
        if (task.taskType == task_Type) {
            task.OnExecute();
            return;
        }
}

// Task_Model::OnExecute calls this when a task completes. One open task is enough to stop it; an
// empty task list counts as complete.
void Level_Model_Destruction::CheckLevelComplete() {
    for (const Task_Model& task : Tasks)
        if (!task.isCompleted) return;
    if (Gameplay_Script_Handler::gsh) Gameplay_Script_Handler::gsh->level_complete_dailoug(2);
}

void Level_Model_Destruction::ShowSecondaryObjective() {
    // Ends quietly once the texts run out: with two of them, the first two calls show indexes 0
    // and 1, and the third returns here with secObjID still 2.
    if (secObjID < 0 || static_cast<std::size_t>(secObjID) >= secObjective_mode2.size()) return;
    const std::string text = secObjective_mode2[static_cast<std::size_t>(secObjID)];
    ++secObjID;
    if (Gameplay_Script_Handler::gsh) Gameplay_Script_Handler::gsh->ShowSecondaryObjective(text);
}
