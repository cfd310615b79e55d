// The quest scene's panels on the canvas "Dialogs": pause, the quest levels' win panel, the
// horn panel, the quest-completed banner and the fade.
#include <glm/vec4.hpp>

#include "game/effects/BalanceCounter.h"
#include "game/effects/HideWhileShown.h"
#include "game/effects/TweenManager.h"
#include "game/menu/hornselection.h"
#include "game/quest/GamePlayUIHandler.h"
#include "game/core/SoundPanel.h"
#include "scenes/builder/balance_looks.h"
#include "scenes/builder/sound_panel.h"
#include "scenes/quest/quest_parts.h"

namespace bt::build::quest {

namespace {
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kButton{220, 80};
constexpr float kColumn = 120;  // two columns of buttons: their centres either side of the middle
}  // namespace

void build_panels(Scene& scene, GamePlayUIHandler& gph) {
    Ui dialogs = Ui::canvas(scene, "Dialogs", {1280.0f, 720.0f}, 5);

    Ui pause(dialogs.object());
    Ui pause_window = window(dialogs, "Paused_Panel", {520, 420}, &pause);
    label(pause_window, "Title", "Paused", {0.5f, 1}, {0, -50}, {400, 60}, 44);
    // The chain's number: how many quests are done.
    label(pause_window, "Quest_Caption", "Quests done", {0.5f, 1}, {-50, -110}, {200, 50}, 30);
    gph.QuestnoText = Ref<Text>(label(pause_window, "QuestnoText", "0", {0.5f, 1}, {110, -110}, {100, 50}, 32).label());
    SoundPanel& sound = add_sound_settings(dialogs);
    labelled_button(pause_window, "Resume_Button", "Resume", kCentre, {-kColumn, 20}, kButton, gph, "Resume");
    labelled_button(pause_window, "Sound_Button", "Sound", kCentre, {kColumn, 20}, kButton, sound, "open");
    labelled_button(pause_window, "Restart_Button", "Restart", kCentre, {-kColumn, -80}, kButton, gph, "Restart");
    labelled_button(pause_window, "Home_Button", "Home", kCentre, {kColumn, -80}, kButton, gph, "Home");
    gph.Paused_Panel = Ref<GameObject>(&pause.object());
    pause.active(false);

    Ui win(dialogs.object());
    Ui win_window = window(dialogs, "winPanel", {680, 460}, &win, false);  // no advert beside it
    label(win_window, "Title", "Quest Level Complete!", {0.5f, 1}, {0, -50}, {600, 64}, 44);
    // The wallet as the win pays its 500 coins in, counting up. The handler's own coin text holds
    // the new balance at once and is kept for it, not shown.
    win_window.child("Coins_Icon").at(kCentre, {-170, 60}, {48, 48}).image(kCoinsLook.sprite, kCoinsLook.tint);
    label(win_window, "Coins_Caption", kCoinsLook.caption, kCentre, {-80, 60}, {140, 50}, 30);
    gph.coinsText = Ref<Text>(label(win_window, "coinsText", "0", kCentre, {80, 60}, {200, 60}, 40).active(false).label());
    Ui coins_shown = label(win_window, "Coins_Shown", "0", kCentre, {80, 60}, {200, 60}, 40);
    auto& coins_counter = coins_shown.add<BalanceCounter>();
    coins_counter.key = "totalCoins_Earned";
    coins_counter.text = Ref<Text>(coins_shown.label());
    coins_counter.settle();
    labelled_button(win_window, "Next_Button", "Next", kCentre, {-130, -80}, kButton, gph, "nextButtonpressed");
    labelled_button(win_window, "Home_Button", "Home", kCentre, {130, -80}, kButton, gph, "Home");
    // The next quest starts behind the win panel at once: its objective, counters and the
    // controls stay out of sight until the player moves on.
    auto& alone = win.add<HideWhileShown>();
    if (GameObject* hud = scene.find_root("Canvas")) alone.hidden.emplace_back(hud);
    alone.hidden.push_back(gph.Control_Canvas);
    gph.winPanel = Ref<GameObject>(&win.object());
    win.active(false);

    // Horns: the handler opens it with the game stopped; each button puts on one set.
    Ui horns(dialogs.object());
    Ui horn_window = window(dialogs, "hornPanel", {760, 360}, &horns, false);  // no advert beside it
    auto& choice = horns.add<hornselection>();
    label(horn_window, "Title", "Choose your horns", {0.5f, 1}, {0, -50}, {600, 60}, 40);
    for (int i = 0; i < 3; ++i) {
        Ui b = horn_window.child("Horn_Button_" + std::to_string(i));
        b.at(kCentre, {-220.0f + 220.0f * static_cast<float>(i), -40}, {180, 160})
            .image("horn_" + std::to_string(i))  // a picture of the set, over its name
            .button(choice, "hornButtonPressed", Value(static_cast<int64_t>(i)));
        b.child("Label").at({0.5f, 0}, {0, 22}, {170, 36}).text("Horns " + std::to_string(i + 1), 26);
    }
    gph.hornPanel = Ref<GameObject>(&horns.object());
    horns.active(false);

    Ui banner = dialogs.child("QuestCompleted_UI");
    banner.at({0.5f, 0.62f}, {0, 0}, {640, 140}).image("quest_completed", {1, 0.85f, 0.2f, 1});
    label(banner, "Text", "Quest Completed! +2000", kCentre, {-30, 0}, {540, 120}, 36);
    banner.child("Gold_Icon").at(kCentre, {262, 0}, {56, 56}).image(kGoldLook.sprite, kGoldLook.tint);
    gph.QuestCompleted_UI = Ref<GameObject>(&banner.object());
    banner.active(false);

    build_sound_panel(dialogs, sound);  // over the pause panel that opens it

    // A dip to dark that clears again each time it is shown, under the panels and banners so
    // a pause or the win panel opened meanwhile is never dimmed by it.
    Ui fade = Ui::canvas(scene, "Fadein_out", {1280.0f, 720.0f}, 4);
    fade.image("black", {0, 0, 0, 0.7f}).group(0.0f);
    fade.object().get_component<Image>()->raycast_target = false;  // never in the way of a tap
    auto& dip = fade.add<::TweenManager>();
    dip.isPosition = false;
    dip.isFade = true;
    dip.startFadeVal = 1;
    dip.endFadeVal = 0;
    dip.duration = 1.5f;
    gph.Fadein_out = Ref<GameObject>(&fade.object());
    fade.active(false);
}

}  // namespace bt::build::quest
