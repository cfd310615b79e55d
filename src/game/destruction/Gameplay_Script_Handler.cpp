// The controller's reflection, its creation and the start of a level: level table, loading
// overlay, objective dialog, dog spawn, sky rotation and the fade.
#include "game/destruction/Gameplay_Script_Handler.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_settings.h"
#include "engine/store/settings_store.h"
#include "game/ads/CustomAnalytics.h"
#include "game/core/GameConstants.h"
#include "game/core/clamped_sum.h"
#include "game/core/SoundManager_Script.h"
#include "game/destruction/Level_Model_Destruction.h"

namespace {
// An unset material reads as an empty name.
std::string material_name(const bt::MaterialPtr& m) { return m ? m->name : std::string(); }
}  // namespace

// Materials are listed by name through computed entries, while isCoins, isSkipLevel, coinstemp and
// coinstemp1 can be read but not set from outside.
BT_REFLECT(Gameplay_Script_Handler) {
    using G = Gameplay_Script_Handler;
    t.static_field("gsh", &G::gsh)
        // level start, HUD and sky
        .field("totalLevels_mode2", &G::totalLevels_mode2)
        .field("totalLevels_Parent_mode2", &G::totalLevels_Parent_mode2)
        .field("selectedLevel_Prefs_mode2", &G::selectedLevel_Prefs_mode2)
        .field("objectiveText_mode2", &G::objectiveText_mode2)
        .field("objective_dailoug", &G::objective_dailoug)
        .field("loadingScreenObject", &G::loadingScreenObject)
        .field("gp_1", &G::gp_1)
        .field("gp_2", &G::gp_2)
        .field("gp_3", &G::gp_3)
        .field("TP_Dog_control", &G::TP_Dog_control)
        .field("Dog_cam", &G::Dog_cam)
        .field("DogCameraObj", &G::DogCameraObj)
        .field("Tasks_Panel", &G::Tasks_Panel)
        .field("Skip_canvas", &G::Skip_canvas)
        .field("Canvas", &G::Canvas)
        .field("Canvas_CF", &G::Canvas_CF)
        .field("Total_Coins_obj", &G::Total_Coins_obj)
        .field("Levels_Coins_Obj", &G::Levels_Coins_Obj)
        .field("Objective_Obj", &G::Objective_Obj)
        .field("fadeToBlack", &G::fadeToBlack)
        .computed<std::string>("Day_Skybox", [](const G& g) { return material_name(g.Day_Skybox); })
        .computed<std::string>("Evening", [](const G& g) { return material_name(g.Evening); })
        .computed<std::string>("Raining", [](const G& g) { return material_name(g.Raining); })
        .field("Directional_light_Sunny", &G::Directional_light_Sunny)
        .field("Directional_light_evening", &G::Directional_light_evening)
        .field("Directional_light_raining", &G::Directional_light_raining)
        .field("Rain_thunderstorm", &G::Rain_thunderstorm)
        .field("rotatespeed", &G::rotatespeed)
        // secondary objectives
        .field("secObjective_dailoug", &G::secObjective_dailoug)
        .field("levelTasks", &G::levelTasks)
        .field("stepObjectives", &G::stepObjectives)
        // coins, slogans, hit count
        .field("Total_Coins", &G::Total_Coins)
        .field("Level_Coins", &G::Level_Coins)
        .field("Slogans", &G::Slogans)
        .field("Slogan_panel", &G::Slogan_panel)
        .field("Hurt_Slogan", &G::Hurt_Slogan)
        .field("Hurt_panel", &G::Hurt_panel)
        .field("Total_count_collisons", &G::Total_count_collisons)
        .field("Main_Total_count_collisons", &G::Main_Total_count_collisons)
        .field("Hit_count_Object", &G::Hit_count_Object)
        .field("Total_point_dummy", &G::Total_point_dummy)
        // pause, results, rewards
        .field("pause_dailoug", &G::pause_dailoug)
        .field("level_complete", &G::level_complete)
        .field("level_fail", &G::level_fail)
        .field("Coin_Paused_text", &G::Coin_Paused_text)
        .field("Coins_Failed_text", &G::Coins_Failed_text)
        .field("Total_coins_Gp", &G::Total_coins_Gp)
        .field("level_complete_or_fail_event", &G::level_complete_or_fail_event)
        .field("level_complete_test", &G::level_complete_test)
        .field("level_fail_test", &G::level_fail_test)
        .readonly("isCoins", &G::isCoins)
        .readonly("isSkipLevel", &G::isSkipLevel)
        .readonly("coinstemp", &G::coinstemp)
        .readonly("coinstemp1", &G::coinstemp1)
        .field("rate_page", &G::rate_page)
        .field("pageNotice", &G::pageNotice)
        // operations (Show_Total_collisions takes three arguments, which buttons cannot pass)
        .op("Ok_dailoug_pressed", &G::Ok_dailoug_pressed)
        .op("Skip_button", &G::Skip_button)
        .op("Dog_spawn", &G::Dog_spawn)
        .op("hide_all_game_play_buttons", &G::hide_all_game_play_buttons)
        .op("show_all_game_play_buttons", &G::show_all_game_play_buttons)
        .op("hideAllControls", &G::hideAllControls)
        .op("showAllControls", &G::showAllControls)
        .op("enableLevelCompleteTrigger", &G::enableLevelCompleteTrigger)
        .op("initFadeToBlack", &G::initFadeToBlack)
        .op("Show_Slogn", &G::Show_Slogn)
        .op("Show_Hurt_Slogan", &G::Show_Hurt_Slogan)
        .op("ShowSecondaryObjective", &G::ShowSecondaryObjective)
        .op("openSecondaryObjective", &G::openSecondaryObjective)
        .op("Ok_dailoug_pressedSec", &G::Ok_dailoug_pressedSec)
        .op("taskHandler", &G::taskHandler)
        .op("pause_game_play", &G::pause_game_play)
        .op("resume_game_play", &G::resume_game_play)
        .op("restart_game_play", &G::restart_game_play)
        .op("home", &G::home)
        .op("level_complete_dailoug", &G::level_complete_dailoug)
        .op("level_fail_dailoug", &G::level_fail_dailoug)
        .op("next_button_pressed", &G::next_button_pressed)
        .op("showRewardedAd", &G::showRewardedAd)
        .op("showRewardedAdforSkipLevel", &G::showRewardedAdforSkipLevel)
        .op("RewardedVideoComplete", &G::RewardedVideoComplete)
        .op("UpdateCoins", &G::UpdateCoins)
        .op("UpdateCoinsPaused", &G::UpdateCoinsPaused)
        .op("UpdateCoinsfail", &G::UpdateCoinsfail)
        .op("rateUSButton", &G::rateUSButton)
        .op("not_now_rate", &G::not_now_rate);
}

namespace {
// Skips an unset reference, so a scene may leave any of these objects unassigned without breaking
// the sequences below.
void show(const bt::Ref<bt::GameObject>& object, bool on) {
    if (object) object->set_active(on);
}
}  // namespace

// --------------------------------------------------------------- creation

void Gameplay_Script_Handler::awake() {
    bt::log("Coming in the Gameplay");
    // Published before the level is created, so code that runs during the level's creation can
    // already reach the controller through `gsh`.
    gsh = bt::Ref<Gameplay_Script_Handler>(this);
    bt::Engine& engine = bt::Engine::get();
    // Outside Mode2 no level is created here; only the music, the listener and the loading overlay
    // follow.
    if (GameConstants::Mode2) {
        show(Total_Coins_obj, true);
        show(Levels_Coins_Obj, true);
        show(Objective_Obj, true);
        bt::log("coming in mode 2::", selectedLevel_Prefs_mode2);
        // The stored choice replaces whatever the field held, with level 1 as the default. The
        // objective text, the start point and the completion trigger are all looked up with this
        // field later, so it must be set before them.
        selectedLevel_Prefs_mode2 = engine.store().get_int("Selected_level_mode2", 1);
        CustomAnalytics::logDesignEvent("Destruction_Level_Started_" + std::to_string(selectedLevel_Prefs_mode2));
        // The scale belongs to the engine and not to this object, so it is set to 1 in case an
        // earlier pause left another value.
        engine.time().set_time_scale(1);
        engine.store().set_int("ChartBoastPart", 1);
        loadNextLevel_mode2(selectedLevel_Prefs_mode2);
    }
    // The service is created in another scene, so it can be absent when this one is run by itself;
    // the level then starts without music.
    if (SoundManager_Script* sound = SoundManager_Script::_instance.get()) {
        sound->playMusic_Sound(sound->gpSound);
        sound->set_listener(true);
    }
    // Runs alongside the level, which has already been created by now; awake does not wait for the
    // overlay to finish.
    start_routine(loadScreenDisplay());
}

void Gameplay_Script_Handler::on_enable() {
    hide_all_banners();
    show_banner();
}

// Returns the template for a level number, or null with a log line. A table of 11 entries serves
// levels 1 to 10: 0, 11, negative numbers and unset entries are all refused, and the range is
// tested before the table is indexed.
bt::GameObject* Gameplay_Script_Handler::level_entry(int32_t levelNumber) const {
    // Entry 0 belongs to no level; a stored value the player edited may be anything.
    if (levelNumber < 1 || static_cast<std::size_t>(levelNumber) >= totalLevels_mode2.size() ||
        !totalLevels_mode2[static_cast<std::size_t>(levelNumber)]) {
        bt::log("Gameplay_Script_Handler: no level ", levelNumber, " in the level table of ",
                totalLevels_mode2.size(), " entries");
        return nullptr;
    }
    return totalLevels_mode2[static_cast<std::size_t>(levelNumber)].get();
}

// Gives the running level's object when there is one, and otherwise the template. The number is
// checked against the table first, so a bad number gives null even while a level is running.
bt::GameObject* Gameplay_Script_Handler::played_level(int32_t levelNumber) const {
    bt::GameObject* entry = level_entry(levelNumber);
    if (!entry) return nullptr;
    return Level_Model_Destruction::instance ? &Level_Model_Destruction::instance->game_object() : entry;
}

// Places a copy of the template 0.6 above the origin with no rotation (glm::quat takes w first),
// under the levels' parent. A number without an entry creates nothing, and the rest of the
// start-up carries on.
void Gameplay_Script_Handler::loadNextLevel_mode2(int32_t levelNumber) {
    bt::GameObject* entry = level_entry(levelNumber);
    if (!entry) return;
    // The entries are hidden templates; the played copy is made live once placed.
    bt::GameObject& level = bt::Engine::get().instantiate(*entry, glm::vec3(0.0f, 0.6f, 0.0f), glm::quat(1, 0, 0, 0),
                                                          totalLevels_Parent_mode2.get());
    level.set_active(true);
}

bt::Routine Gameplay_Script_Handler::loadScreenDisplay() {
    show(loadingScreenObject, true);
    // Real seconds, so a time scale of 0 cannot leave the overlay up.
    co_await bt::wait_real_seconds(2);
    show(loadingScreenObject, false);
    // The objective dialog opens only after the overlay is gone, so the two do not overlap.
    if (GameConstants::Mode2) initializeObjective_Text();
}

// Texts are counted from 0 while levels are counted from 1: level 3 uses text 2, though it uses
// entry 3 of the level table. The clamp matters for a stored value at the 32-bit minimum, where
// subtracting 1 would overflow; it stays negative and is refused.
void Gameplay_Script_Handler::initializeObjective_Text() {
    const int32_t index = clamped_sum(int64_t{selectedLevel_Prefs_mode2} - 1);
    if (index < 0 || static_cast<std::size_t>(index) >= objectiveText_mode2.size()) {
        bt::log("Gameplay_Script_Handler: no objective text for level ", selectedLevel_Prefs_mode2, " (",
                objectiveText_mode2.size(), " texts); the objective is left empty");
        // Clears the label, so a text already in the dialog is not shown as this level's
        // objective.
        objective_text("");
    } else {
        objective_text(objectiveText_mode2[static_cast<std::size_t>(index)]);
    }
    // Opened even without a text, because confirming this dialog is what starts the level.
    show(objective_dailoug, true);
}

// Writes to the text component on the first child of the dialog's first child. The path is by
// position, so rearranging the dialog's children breaks it silently: a missing link leaves the
// text unchanged.
void Gameplay_Script_Handler::objective_text(const std::string& temp) {
    if (!objective_dailoug) return;
    bt::GameObject* first = objective_dailoug->child(0);
    bt::GameObject* holder = first ? first->child(0) : nullptr;
    if (bt::Text* text = holder ? holder->get_component<bt::Text>() : nullptr) text->text = temp;
}

// --------------------------------------------------------------- objective confirmed, spawn

void Gameplay_Script_Handler::Ok_dailoug_pressed() {
    // Confirming starts the level in Mode2 if one is live. The dialog closes and the buttons are
    // scheduled in either case.
    if (GameConstants::Mode2 && Level_Model_Destruction::instance) Level_Model_Destruction::instance->Start_Level();
    SoundManager_Script::click();
    show(objective_dailoug, false);
    SoundManager_Script::click();
    // The play buttons appear two real seconds after the dialog closes; the routine does the
    // waiting, so this call returns at once.
    start_routine(disable_game_play_buttons_on_start(2));
}

// Hides nothing itself: it waits the given real time and then shows the three button objects.
// Whatever should be hidden meanwhile has to be hidden already.
bt::Routine Gameplay_Script_Handler::disable_game_play_buttons_on_start(float disable_time) {
    co_await bt::wait_real_seconds(disable_time);
    show_all_game_play_buttons();
}

// The skip canvas is closed even when no level is there to take the skip.
void Gameplay_Script_Handler::Skip_button() {
    if (Level_Model_Destruction::instance) Level_Model_Destruction::instance->Skip();
    show(Skip_canvas, false);
}

// Switches on the dog's controls and camera in any mode, then in Mode2 moves the dog to the
// level's start point. Without a start point the dog stays where it is, but active.
void Gameplay_Script_Handler::Dog_spawn() {
    show(TP_Dog_control, true);
    show(Dog_cam, true);
    if (!GameConstants::Mode2 || !TP_Dog_control) return;
    bt::GameObject* entry = level_entry(selectedLevel_Prefs_mode2);
    // The start point is child 1 of the table entry, not of the played copy, so moving the running
    // level does not move the spawn. The child order in the template must be kept.
    bt::GameObject* start = entry ? entry->child(1) : nullptr;
    if (!start) {
        // level_entry has already logged a missing entry, so only an entry without that child is
        // reported here.
        if (entry) bt::log("Gameplay_Script_Handler: level ", selectedLevel_Prefs_mode2, " has no start point");
        return;
    }
    TP_Dog_control->transform().set_position(start->transform().position());
    TP_Dog_control->transform().set_rotation(start->transform().rotation());
}

// Switches all three button objects, unlike hideAllControls, which touches only gp_3.
void Gameplay_Script_Handler::hide_all_game_play_buttons() {
    show(gp_1, false);
    show(gp_2, false);
    show(gp_3, false);
}

void Gameplay_Script_Handler::show_all_game_play_buttons() {
    show(gp_1, true);
    show(gp_2, true);
    show(gp_3, true);
}

// Leaves gp_1 and gp_2 as they are, so it does not undo or replace hide_all_game_play_buttons.
void Gameplay_Script_Handler::hideAllControls() { show(gp_3, false); }
void Gameplay_Script_Handler::showAllControls() { show(gp_3, true); }

void Gameplay_Script_Handler::enableLevelCompleteTrigger() {
    if (!GameConstants::Mode2) return;
    // Asks for the played level so that the trigger is switched on in the running copy and not in
    // its template.
    bt::GameObject* level = played_level(selectedLevel_Prefs_mode2);
    // The trigger is taken to be the level's last child, so anything added after it would be
    // switched on in its place. The count is tested first because an empty level has no last
    // child.
    if (level && level->child_count() > 0) level->child(level->child_count() - 1)->set_active(true);
}

// --------------------------------------------------------------- sky and fade

void Gameplay_Script_Handler::fixed_update() {
    // The scene may have no render settings or no skybox, and then there is nothing to turn.
    bt::RenderSettings* render = bt::RenderSettings::current();
    if (!render || !render->skybox) return;
    // The angle is computed from the total game time, not added up step by step: at time 30 and
    // rotatespeed 2 it is 60. Changing rotatespeed during play therefore makes the sky jump to a
    // new angle.
    render->skybox->set_float("_Rotation", static_cast<float>(bt::game_time().time()) * rotatespeed);
}

void Gameplay_Script_Handler::initFadeToBlack(float animSpeed) { start_routine(fade_routine(animSpeed)); }

// animSpeed selects a step and is not a speed. 1 shows the fade object, waits and launches the
// second step; -1 sets the animator's flag, waits and hides the object. Any other value does
// nothing. Started with 1, the whole run takes about four real seconds.
bt::Routine Gameplay_Script_Handler::fade_routine(float animSpeed) {
    if (animSpeed == 1) {
        show(fadeToBlack, true);
        co_await bt::wait_real_seconds(2);
        // The second step runs as a routine of its own, and this one ends here.
        initFadeToBlack(-1);
    } else if (animSpeed == -1) {
        // Without an animator the flag is skipped, but the object is still hidden after the wait.
        if (fadeToBlack)
            if (auto* animator = fadeToBlack->get_component<bt::Animator>()) animator->set_bool("fadeToBlack", true);
        co_await bt::wait_real_seconds(2);
        show(fadeToBlack, false);
    }
}

// --------------------------------------------------------------- every frame

void Gameplay_Script_Handler::update() {
    // The two test fields are switches that can be set through reflection. Each is cleared before
    // its dialog is called, so one setting triggers it once and not on every frame. If both are
    // set, completion is handled first.
    if (level_complete_test) {
        level_complete_test = false;
        level_complete_dailoug(1);
    }
    if (level_fail_test) {
        level_fail_test = false;
        level_fail_dailoug(0);
    }
}
