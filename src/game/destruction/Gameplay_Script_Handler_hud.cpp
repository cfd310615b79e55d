// The controller's HUD pieces: slogans, the hit-count display and the secondary objective dialog
// with its step counter.
#include <array>

#include "engine/core/engine.h"
#include "game/core/SoundManager_Script.h"
#include "game/destruction/Gameplay_Script_Handler.h"

// --------------------------------------------------------------- slogans

// One slogan at a time: the last one shown is hidden, the new copy becomes the last child.
void Gameplay_Script_Handler::flash(const bt::Ref<bt::GameObject>& panel, const bt::Ref<bt::Image>& image) {
    if (!panel || !image) return;
    if (panel->child_count() > 0) panel->child(panel->child_count() - 1)->set_active(false);
    bt::Engine::get().instantiate(image->game_object(), panel.get()).set_active(true);
}

void Gameplay_Script_Handler::Show_Slogn() { flash(Slogan_panel, Slogans); }
void Gameplay_Script_Handler::Show_Hurt_Slogan() { flash(Hurt_panel, Hurt_Slogan); }

void Gameplay_Script_Handler::Show_Total_collisions(int32_t count, int32_t Total_points, const std::string& Name) {
    Total_point_dummy += Total_points;
    if (Total_count_collisons) Total_count_collisons->text = Name + " " + std::to_string(count) + " X ";
    if (Main_Total_count_collisons) Main_Total_count_collisons->text = std::to_string(Total_point_dummy);
    if (Hit_count_Object) Hit_count_Object->set_active(true);
    if (Total_count_collisons) Total_count_collisons->game_object().set_active(true);
}

// --------------------------------------------------------------- secondary objectives

void Gameplay_Script_Handler::ShowSecondaryObjective(const std::string& obj) {
    if (secObjective_dailoug)
        if (bt::GameObject* first = secObjective_dailoug->child(0))
            if (auto* text = first->get_component<bt::Text>()) text->text = obj;
    start_routine(sec_obj());
}

void Gameplay_Script_Handler::openSecondaryObjective(int32_t temp) {
    objective_textSec(temp);
    start_routine(sec_obj());
}

// The dialog keeps the text it has; the step numbers name no text yet.
void Gameplay_Script_Handler::objective_textSec(int32_t /*temp*/) {}

// Each opening is its own routine: the OK button does not cut it short.
bt::Routine Gameplay_Script_Handler::sec_obj() {
    SoundManager_Script::click();
    if (secObjective_dailoug) secObjective_dailoug->set_active(true);
    co_await bt::wait_real_seconds(8);
    if (secObjective_dailoug) secObjective_dailoug->set_active(false);
    SoundManager_Script::click();
}

void Gameplay_Script_Handler::Ok_dailoug_pressedSec() {
    SoundManager_Script::click();
    if (secObjective_dailoug) secObjective_dailoug->set_active(false);
    SoundManager_Script::click();
}

void Gameplay_Script_Handler::taskHandler(int32_t taskNum) {
    // How many calls, counted over the whole level, still open the dialog for each task number.
    static constexpr std::array<int32_t, 11> kSteps{0, 1, 1, 1, 2, 2, 2, 3, 5, 2, 1};
    if (taskNum < 1 || taskNum > 10) return;
    if (levelTasks < kSteps[static_cast<std::size_t>(taskNum)]) openSecondaryObjective(taskNum);
    ++levelTasks;
}
