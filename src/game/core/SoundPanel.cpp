/*
 * Shows the sound settings and changes them. The panel keeps no copy: each button loads the
 * settings from the store, alters one value and hands the result to store_and_show, which saves
 * it, applies it to the audio service and rewrites the texts. Panels in different scenes therefore
 * agree through the store alone.
 */
#include "game/core/SoundPanel.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "game/core/SoundSettings.h"

BT_REFLECT(SoundPanel) {
    t.op("open", &SoundPanel::open)
        .op("close", &SoundPanel::close)
        .op("toggle_sound", &SoundPanel::toggle_sound)
        .op("music_down", &SoundPanel::music_down)
        .op("music_up", &SoundPanel::music_up)
        .op("effects_down", &SoundPanel::effects_down)
        .op("effects_up", &SoundPanel::effects_up);
}

namespace {
SoundSettings current() { return SoundSettings::load(bt::Engine::get().store()); }
}  // namespace

std::string SoundPanel::level_text(const char* what, int step) {
    // Multiplies before dividing, since these are whole numbers: step 7 of 10 gives 700 / 10 = 70,
    // where 7 / 10 first would give 0.
    return std::string(what) + " " + std::to_string(step * 100 / SoundSettings::kSteps) + "%";
}

void SoundPanel::open() {
    // Refreshes the texts before the panel appears, as the settings may have been changed
    // elsewhere since it was last open.
    show(current());
    if (panel) panel->set_active(true);
}

void SoundPanel::close() {
    if (panel) panel->set_active(false);
}

void SoundPanel::update() {
    // The back key counts only while the panel is really visible, parents included.
    if (!panel || !panel->active_in_hierarchy()) return;
    const bt::Device* device = bt::Engine::get().service<bt::Device>();
    if (device && device->back_pressed_this_frame()) close();
}

void SoundPanel::toggle_sound() {
    SoundSettings s = current();
    s.on = !s.on;
    store_and_show(s);
}

void SoundPanel::change_music(int by) {
    SoundSettings s = current();
    // At either end a further press changes nothing: 10 + 1 stays 10 and 0 - 1 stays 0.
    s.music = std::clamp(s.music + by, 0, SoundSettings::kSteps);
    store_and_show(s);
}

void SoundPanel::change_effects(int by) {
    SoundSettings s = current();
    s.effects = std::clamp(s.effects + by, 0, SoundSettings::kSteps);
    store_and_show(s);
}

void SoundPanel::store_and_show(const SoundSettings& s) {
    s.save(bt::Engine::get().store());
    // Without an audio service the change is still saved and shown.
    if (auto* audio = bt::Engine::get().service<bt::AudioService>()) s.apply(*audio);
    show(s);
}

void SoundPanel::show(const SoundSettings& s) {
    if (soundText) soundText->text = s.on ? "Sound: On" : "Sound: Off";
    if (musicText) musicText->text = level_text("Music", s.music);
    if (effectsText) effectsText->text = level_text("Effects", s.effects);
}
