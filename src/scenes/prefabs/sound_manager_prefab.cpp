/*
 * Builds one root object with the sound script and listener, then hangs a source for each channel
 * under it, none of which starts by itself.
 */
#include "scenes/prefabs/sound_manager_prefab.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "game/core/SoundManager_Script.h"

SoundManager_Script& build_sound_manager(bt::Scene& scene, const GameSounds& sounds) {
    bt::GameObject& root = scene.create_object("SoundManager");
    auto& sm = root.add_component<SoundManager_Script>();
    sm.mmSound = sounds.menu_music;
    sm.gpSound = sounds.game_music;
    sm.buttonClick = sounds.click;
    sm.levelFail = sounds.level_failed;
    sm.levelComplete = sounds.level_completed;
    sm.hit_sound = sounds.effect("hit").clip;
    sm.farmSound = sounds.farm_music;
    // Makes the script's own shared copy of the whole set, so it doesn't depend on how long the
    // caller keeps `sounds`.
    sm.sounds = std::make_shared<const GameSounds>(sounds);
    root.add_component<bt::AudioListener>();
    // Children 1 and 4 are spare channels that no operation uses.
    const char* names[] = {"Music", "Spare1", "Click", "Jingle", "Spare4", "Hit", "Effects"};
    // A child's position is its channel number, so reordering the names would move channels; the
    // bound must match the list's length.
    for (int i = 0; i < 7; ++i) {
        auto& src = root.create_child(names[i]).add_component<bt::AudioSource>();
        src.play_on_awake = false;
        src.loop = i == SoundManager_Script::kMusic;
        if (i == SoundManager_Script::kMusic) src.bus = bt::AudioBus::Music;
    }
    return sm;
}
