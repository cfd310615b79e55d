/*
 * Builds the sound settings: a dimmed layer over the canvas holding a window of buttons, all tied
 * to one SoundPanel. add_sound_settings has to run first, because the buttons built later take the
 * component it returns as their click target. build_sound_panel then fills that component's
 * references to the texts and the layer, and leaves the layer hidden.
 */
#include "scenes/builder/sound_panel.h"

#include "engine/ui/modal_panel.h"
#include "game/core/SoundPanel.h"
#include "scenes/builder/ui_layout.h"

namespace bt::build {
namespace {
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kStep{90, 70};
}  // namespace

SoundPanel& add_sound_settings(const Ui& canvas) { return canvas.object().add_component<SoundPanel>(); }

void build_sound_panel(const Ui& canvas, SoundPanel& sounds) {
    Ui panel = canvas.child("Sound_Panel").fill().image("dim", {0, 0, 0, 0.6f});
    panel.add<ModalPanel>();
    Ui box = panel.child("Window").at(kCentre, {0, 0}, {620, 470}).image("window");
    label(box, "Title", "Sound", {0.5f, 1}, {0, -50}, {400, 60}, 44);
    Ui toggle = labelled_button(box, "Sound_Toggle", "Sound: On", kCentre, {0, 95}, {320, 70}, sounds, "toggle_sound");
    // labelled_button makes this "Label" child, so the lookup is used without a null check;
    // renaming the child there breaks this line.
    sounds.soundText = Ref<Text>(toggle.object().find_child("Label")->get_component<Text>());
    struct Row {
        const char* name;
        float y;
        const char* down;
        const char* up;
    };
    // The step buttons are 90 wide at x -200 and 200, which leaves 310 units between them for the
    // 280 wide level text.
    for (const Row& row : {Row{"Music", 5, "music_down", "music_up"}, Row{"Effects", -85, "effects_down", "effects_up"}}) {
        const std::string name = row.name;
        labelled_button(box, name + "_Down", "-", kCentre, {-200, row.y}, kStep, sounds, row.down);
        Ui level = label(box, name + "_Level", "", kCentre, {0, row.y}, {280, 60}, 32);
        labelled_button(box, name + "_Up", "+", kCentre, {200, row.y}, kStep, sounds, row.up);
        (name == "Music" ? sounds.musicText : sounds.effectsText) = Ref<Text>(level.label());
    }
    labelled_button(box, "Back_Button", "Back", kCentre, {0, -180}, {220, 70}, sounds, "close");
    sounds.panel = Ref<GameObject>(&panel.object());
    panel.active(false);
}

}  // namespace bt::build
