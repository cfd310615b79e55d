// The controller's HUD pieces: slogans, the hit-count display and the secondary objective dialog
// with its step counter.
#include <array>

#include "engine/core/engine.h"
#include "game/core/SoundManager_Script.h"
#include "game/core/clamped_sum.h"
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
    Total_point_dummy = clamped_sum(int64_t{Total_point_dummy} + Total_points);
    if (Total_count_collisons) Total_count_collisons->text = Name + " " + std::to_string(count) + " X ";
    if (Main_Total_count_collisons) Main_Total_count_collisons->text = std::to_string(Total_point_dummy);
    if (Hit_count_Object) Hit_count_Object->set_active(true);
    if (Total_count_collisons) Total_count_collisons->game_object().set_active(true);
}

// --------------------------------------------------------------- secondary objectives

void Gameplay_Script_Handler::secondary_text(const std::string& text) {
    if (!secObjective_dailoug) return;
    if (bt::GameObject* first = secObjective_dailoug->child(0))
        if (auto* label = first->get_component<bt::Text>()) label->text = text;
}

void Gameplay_Script_Handler::ShowSecondaryObjective(const std::string& obj) {
    secondary_text(obj);
    start_routine(sec_obj());
}

void Gameplay_Script_Handler::openSecondaryObjective(int32_t temp) {
    objective_textSec(temp);
    start_routine(sec_obj());
}

// The step's own text when the scene gives one; otherwise the dialog keeps what it shows.
void Gameplay_Script_Handler::objective_textSec(int32_t temp) {
    if (temp < 0 || static_cast<std::size_t>(temp) >= stepObjectives.size()) return;
    const std::string& text = stepObjectives[static_cast<std::size_t>(temp)];
    if (!text.empty()) secondary_text(text);
}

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

int32_t Gameplay_Script_Handler::secondary_objective_number(int32_t taskNum, int32_t step) {
    // Per task number, the numbers of the steps that open the dialog, in order; the counter is
    // shared by every task number of the level, so a step is the counter's value at the call.
    static constexpr std::array<std::array<int32_t, 5>, 11> kNumbers{{
        {},                       // 0: not a task number
        {2}, {3}, {4},            // 1 to 3: one step each
        {5, 6}, {7, 8}, {20, 21}, // 4 to 6: two
        {10, 11, 12},             // 7: three
        {13, 14, 15, 16, 17},     // 8: five
        {18, 19},                 // 9: two
        {9},                      // 10: one
    }};
    if (taskNum < 1 || taskNum > 10 || step < 0 || step >= 5) return 0;
    return kNumbers[static_cast<std::size_t>(taskNum)][static_cast<std::size_t>(step)];
}

void Gameplay_Script_Handler::taskHandler(int32_t taskNum) {
    if (taskNum < 1 || taskNum > 10) return;
    if (const int32_t number = secondary_objective_number(taskNum, levelTasks)) openSecondaryObjective(number);
    ++levelTasks;
}
