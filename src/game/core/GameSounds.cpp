/*
 * Renders the sound book's note data into clips up front: make goes through the five named tunes
 * and then every effect in the book, and effect later finds the results by name. A missing tune or
 * effect costs a log line and silence, and callers go on as usual.
 */
#include "game/core/GameSounds.h"

#include <set>

#include "engine/audio/synth.h"
#include "engine/core/log.h"

namespace {
bt::AudioClipPtr tune_clip(const bt::synth::SoundBook& book, const std::string& name) {
    auto it = book.tunes.find(name);
    if (it == book.tunes.end()) {
        bt::log("Audio: no tune '", name, "' in the sound book; it plays silence");
        return nullptr;
    }
    return bt::synth::render_tune(it->second, book.voices, bt::synth::kSampleRate);
}
}  // namespace

const SoundEffect& GameSounds::effect(const std::string& name) const {
    static const SoundEffect silent;
    auto it = effects.find(name);
    if (it != effects.end()) return it->second;
    // Static, so a missing name is logged once in the process, however many objects are asked for
    // it.
    static std::set<std::string> told;
    if (told.insert(name).second) bt::log("Audio: no effect '", name, "'; it plays silence");
    return silent;
}

GameSounds GameSounds::make(const bt::synth::SoundBook& book) {
    GameSounds s;
    s.menu_music = tune_clip(book, "menu");
    s.game_music = tune_clip(book, "town");
    s.farm_music = tune_clip(book, "farm");
    s.level_failed = tune_clip(book, "level_failed");
    s.level_completed = tune_clip(book, "level_completed");
    for (const auto& [name, data] : book.effects)
        s.effects[name] = {bt::synth::render_tune(data.tune, book.voices, bt::synth::kSampleRate), data.pitch_spread,
                           data.level_spread};
    // Has to follow the loop, because it looks in the effects just filled; with no "click" in the
    // book it stays null.
    s.click = s.effect("click").clip;
    return s;
}
