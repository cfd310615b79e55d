// The destruction scene's dialogs and panels: the objective dialog (the secondary one is
// secondary_objective.cpp's), pause, level complete with its rating prompt, level failed, the
// cutscene's skip button, the loading overlay and the fade to black.
#include <glm/vec4.hpp>

#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/text_mirror.h"
#include "game/destruction/Gameplay_Script_Handler.h"
#include "game/effects/BalanceCounter.h"
#include "scenes/builder/balance_looks.h"
#include "scenes/builder/loading_paw.h"
#include "scenes/builder/page_notice.h"
#include "scenes/builder/sound_panel.h"
#include "game/core/SoundPanel.h"
#include "scenes/destruction/destruction_parts.h"

namespace bt::build::destruction {

namespace {
constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kButton{220, 80};
constexpr float kColumn = 120;  // two columns of buttons: their centres either side of the middle

// A full-screen dimmed panel with a window, in the middle or beside the medium rectangle
// advert; returns the window.
Ui window(const Ui& parent, std::string name, glm::vec2 size, Ui* panel_out, bool beside_ad = true) {
    Ui panel = parent.child(std::move(name));
    panel.fill().image("dim", kDim);
    Ui w = panel.child("Window");
    if (beside_ad) beside_advert(w, size);
    else w.at(kCentre, {0, 0}, size);
    w.image("window", glm::vec4(1.0f));
    if (panel_out) *panel_out = panel;
    return w;
}

template <typename T>
Ref<T> ref_of(const Ui& ui) {
    return Ref<T>(ui.object().get_component<T>());
}

// A balance under a window's title: its picture, its caption and the number, as the HUD shows it.
Ui balance_row(const Ui& window, const std::string& name, const BalanceLook& look, float y) {
    window.child(name + "_Icon").at({0.5f, 1}, {-150, y}, {44, 44}).image(look.sprite, look.tint);
    label(window, name + "_Caption", look.caption, {0.5f, 1}, {-60, y}, {120, 50}, 30);
    return label(window, name, "0", {0.5f, 1}, {90, y}, {180, 50});
}

// A row showing a stored balance, counting up when a reward raises it.
void counted_row(const Ui& window, const std::string& name, const BalanceLook& look, const char* key, float y) {
    Ui row = balance_row(window, name, look, y);
    auto& counter = row.add<BalanceCounter>();
    counter.key = key;
    counter.text = ref_of<Text>(row);
    counter.settle();  // the panel opens after the reward is paid; it counts up from here
}
}  // namespace

void build_panels(Scene& scene, Gameplay_Script_Handler& gsh) {
    Ui dialogs = Ui::canvas(scene, "Dialogs", {1280.0f, 720.0f}, 5);

    // Objective: the controller writes the level's text on the first child of the first child.
    Ui objective(dialogs.object());
    Ui objective_window = window(dialogs, "objective_dailoug", {720, 400}, &objective, false);
    label(objective_window, "Objective_Text", "", kCentre, {0, 40}, {640, 220}, 32);
    labelled_button(objective_window, "Ok_Button", "OK", {0.5f, 0}, {0, 70}, kButton, gsh, "Ok_dailoug_pressed");
    gsh.objective_dailoug = Ref<GameObject>(&objective.object());
    objective.active(false);

    // Pause.
    Ui pause(dialogs.object());
    Ui pause_window = window(dialogs, "Pause_Panel", {520, 460}, &pause);
    label(pause_window, "Title", "Paused", {0.5f, 1}, {0, -50}, {400, 60}, 44);
    gsh.Coin_Paused_text = ref_of<Text>(balance_row(pause_window, "Coin_Paused_text", kCoinsLook, -115));
    // The HUD's score as well, so the number the player just saw is there too.
    balance_row(pause_window, "Total_Mirror", kScoreLook, -165).add<TextMirror>().source = gsh.Total_Coins;
    labelled_button(pause_window, "Resume_Button", "Resume", kCentre, {-kColumn, -30}, kButton, gsh, "resume_game_play");
    SoundPanel& sound = add_sound_settings(dialogs);
    labelled_button(pause_window, "Sound_Button", "Sound", kCentre, {kColumn, -30}, kButton, sound, "open");
    labelled_button(pause_window, "Restart_Button", "Restart", kCentre, {-kColumn, -130}, kButton, gsh, "restart_game_play");
    labelled_button(pause_window, "Home_Button", "Home", kCentre, {kColumn, -130}, kButton, gsh, "home");
    gsh.pause_dailoug = Ref<GameObject>(&pause.object());
    pause.active(false);

    // Level complete, with the coin video, the skip video and the way to the rating prompt.
    Ui complete(dialogs.object());
    // Two columns of buttons under the title and the two balances the completion pays, each
    // counting up as it is paid: 500 coins into the wallet, the level's coins and 2000 more as
    // gold. The controller's own count-up text, which runs through the coins and ends on the gold
    // won, is kept for it but not shown: its number would change balance under one caption.
    Ui complete_window = window(dialogs, "Complete_Panel", {kBesideAdvertWidth, 540}, &complete);
    label(complete_window, "Title", "Level Complete!", {0.5f, 1}, {0, -50}, {500, 64}, 48);
    counted_row(complete_window, "Coins_Complete", kCoinsLook, "totalCoins_Earned", -102);
    counted_row(complete_window, "Gold_Complete", kGoldLook, "GoldCollected", -147);
    gsh.Total_coins_Gp = ref_of<Text>(label(complete_window, "Total_coins_Gp", "0", {0.5f, 1}, {110, -130}, {200, 60}, 40).active(false));
    labelled_button(complete_window, "Next_Button", "Next", kCentre, {-kColumn, -10}, kButton, gsh,
                    "next_button_pressed");
    Ui coins_video = labelled_button(complete_window, "Coins_Video_Button", "+500", kCentre, {kColumn, -10}, kButton,
                                     gsh, "showRewardedAd");
    coins_video.child("Icon").at({0.5f, 0.5f}, {62, 0}, {40, 40}).image(kCoinsLook.sprite, kCoinsLook.tint);
    labelled_button(complete_window, "Restart_Button", "Restart", kCentre, {-kColumn, -100}, kButton, gsh,
                    "restart_game_play");
    labelled_button(complete_window, "Home_Button", "Home", kCentre, {kColumn, -100}, kButton, gsh, "home");
    labelled_button(complete_window, "Skip_Video_Button", "Skip level", kCentre, {-kColumn, -190}, kButton, gsh,
                    "showRewardedAdforSkipLevel");
    Ui rate_open = complete_window.child("Rate_Button");
    rate_open.at(kCentre, {kColumn, -190}, kButton).image("button");
    rate_open.child("Label").fill().text("Rate us", 28);
    gsh.level_complete = Ref<GameObject>(&complete.object());

    // The rating prompt, opened from the complete panel; "not now" brings the panel back.
    Ui rate(dialogs.object());
    Ui rate_window = window(dialogs, "Rate_Panel", {kBesideAdvertWidth, 340}, &rate);
    label(rate_window, "Question", "Enjoying Barktown? Rate us!", {0.5f, 1}, {0, -80}, {500, 100}, 32);
    labelled_button(rate_window, "Rate_Now_Button", "Rate", kCentre, {-kColumn, -80}, kButton, gsh, "rateUSButton");
    Ui not_now = labelled_button(rate_window, "Not_Now_Button", "Not now", kCentre, {kColumn, -80}, kButton, gsh,
                                 "not_now_rate");
    Ref<GameObject> complete_ref(&complete.object());
    Ref<GameObject> rate_ref(&rate.object());
    auto& opener = rate_open.add<Button>();
    opener.add_listener([complete_ref, rate_ref] {
        if (complete_ref) complete_ref->set_active(false);
        if (rate_ref) rate_ref->set_active(true);
    });
    not_now.object().get_component<Button>()->add_listener([rate_ref] {
        if (rate_ref) rate_ref->set_active(false);
    });
    complete.active(false);
    rate.active(false);

    // Level failed.
    Ui fail(dialogs.object());
    Ui fail_window = window(dialogs, "Fail_Panel", {520, 480}, &fail);
    label(fail_window, "Title", "Level Failed", {0.5f, 1}, {0, -50}, {460, 64}, 48);
    gsh.Coins_Failed_text = ref_of<Text>(balance_row(fail_window, "Coins_Failed_text", kCoinsLook, -120));
    labelled_button(fail_window, "Restart_Button", "Restart", kCentre, {0, 10}, kButton, gsh, "restart_game_play");
    labelled_button(fail_window, "Home_Button", "Home", kCentre, {0, -80}, kButton, gsh, "home");
    labelled_button(fail_window, "Skip_Video_Button", "Skip level", kCentre, {0, -170}, kButton, gsh,
                    "showRewardedAdforSkipLevel");
    gsh.level_fail = Ref<GameObject>(&fail.object());
    fail.active(false);

    // The sound settings, over the pause panel that opens them.
    build_sound_panel(dialogs, sound);

    // Over the panels: the rating page that did not open.
    gsh.pageNotice = Ref<Notice>(&build_page_notice(dialogs));

    // The cutscene's skip button, on its own canvas above the dialogs.
    Ui skip = Ui::canvas(scene, "Skip_canvas", {1280.0f, 720.0f}, 6);
    labelled_button(skip, "Skip_Button", "Skip", {1, 0}, {-120, 60}, {180, 64}, gsh, "Skip_button");
    gsh.Skip_canvas = Ref<GameObject>(&skip.object());
    skip.active(false);

    // The fade: the animator's "fadeToBlack" flag takes it from clear to black.
    Ui fade = Ui::canvas(scene, "fadeToBlack", {1280.0f, 720.0f}, 9);
    fade.image("black", {0, 0, 0, 1});
    auto& animator = fade.add<Animator>();
    animator.unscaled_time = true;
    animator.add_parameter("fadeToBlack", AnimatorParamKind::Bool);
    animator.add_state("Clear");
    animator.add_state("Black", 1.0f);
    animator.add_transition({"Clear", "Black", {{"fadeToBlack", AnimatorCondition::Test::If, 0}}, false});
    gsh.fadeToBlack = Ref<GameObject>(&fade.object());
    fade.active(false);

    // The loading overlay, topmost.
    Ui loading = Ui::canvas(scene, "loadingScreenObject", {1280.0f, 720.0f}, 10);
    loading.image("loading_background", {0.1f, 0.12f, 0.2f, 1});
    label(loading, "Title", "Barktown", kCentre, {0, 60}, {800, 120}, 72).label()->color = {1.0f, 0.84f, 0.36f, 1};
    label(loading, "Loading_Text", "Loading...", kCentre, {0, -80}, {400, 60}, 32).label()->color = {0.92f, 0.92f, 0.96f, 1};
    loading_paw(loading, kCentre, {0, -170});
    gsh.loadingScreenObject = Ref<GameObject>(&loading.object());
    loading.active(false);
}

}  // namespace bt::build::destruction
