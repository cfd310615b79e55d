/*
 * Plays each sort of sound through the audio source of its own child object. The member methods
 * find their source with channel and do nothing when it is missing. The static methods go through
 * _instance first, so callers may use them in a scene that was started without the service.
 */
#include "game/core/SoundManager_Script.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/singleton.h"

namespace {
// Reflection shows the clips by name; a clip that is not set reads as an empty string.
std::string name_of(const bt::AudioClipPtr& clip) { return clip ? clip->name() : std::string(); }
}  // namespace

BT_REFLECT(SoundManager_Script) {
    t.static_field("_instance", &SoundManager_Script::_instance)
        .computed<std::string>("mmSound", [](const SoundManager_Script& s) { return name_of(s.mmSound); })
        .computed<std::string>("gpSound", [](const SoundManager_Script& s) { return name_of(s.gpSound); })
        .computed<std::string>("buttonClick", [](const SoundManager_Script& s) { return name_of(s.buttonClick); })
        .computed<std::string>("levelFail", [](const SoundManager_Script& s) { return name_of(s.levelFail); })
        .computed<std::string>("levelComplete", [](const SoundManager_Script& s) { return name_of(s.levelComplete); })
        .computed<std::string>("hit_sound", [](const SoundManager_Script& s) { return name_of(s.hit_sound); })
        .computed<std::string>("farmSound", [](const SoundManager_Script& s) { return name_of(s.farmSound); })
        .op("gp_Sound_Stop", &SoundManager_Script::gp_Sound_Stop)
        .op("gp_Sound_Resume", &SoundManager_Script::gp_Sound_Resume)
        .op("buttonClickSound", &SoundManager_Script::buttonClickSound)
        .op("Stop_levelFail_Or_CompleteSound", &SoundManager_Script::Stop_levelFail_Or_CompleteSound)
        .op("play_hit_sound", &SoundManager_Script::play_hit_sound);
}

// Fills _instance; until then the static methods stay silent.
void SoundManager_Script::awake() { bt::register_persistent(_instance, *this); }

// Finds the source by the child's position, so the order of the children under this object must
// match the channel constants. Null when there is no such child or it has no audio source, which
// each caller checks.
bt::AudioSource* SoundManager_Script::channel(int position) const {
    bt::GameObject* child = game_object().child(static_cast<std::size_t>(position));
    return child ? child->get_component<bt::AudioSource>() : nullptr;
}

void SoundManager_Script::playMusic_Sound(const bt::AudioClipPtr& temp) {
    if (auto* music = channel(kMusic)) {
        music->clip = temp;
        music->play();
    }
}

void SoundManager_Script::gp_Sound_Stop() {
    if (auto* music = channel(kMusic)) music->stop();
}

void SoundManager_Script::gp_Sound_Resume() {
    // From the start of the current clip, not from where it stopped.
    if (auto* music = channel(kMusic)) music->play();
}

void SoundManager_Script::buttonClickSound() {
    if (auto* c = channel(kClick)) {
        c->clip = buttonClick;
        c->play();
    }
}

void SoundManager_Script::levelFail_Or_CompleteSound(const bt::AudioClipPtr& temp) {
    if (auto* j = channel(kJingle)) {
        j->clip = temp;
        j->play();
    }
}

void SoundManager_Script::Stop_levelFail_Or_CompleteSound() {
    if (auto* j = channel(kJingle)) j->stop();
}

// The clip is this component's own hit_sound; only the two spreads come from the "hit" effect.
// When that effect is missing both spreads are 0, and the clip plays at pitch 1 and full level.
void SoundManager_Script::play_hit_sound() {
    if (auto* h = channel(kHit)) {
        const SoundEffect& hit = effect("hit");
        SoundEffect{hit_sound, hit.pitch_spread, hit.level_spread}.play(*h);
    }
}

void SoundManager_Script::set_listener(bool on) {
    if (auto* l = game_object().get_component<bt::AudioListener>()) l->set_enabled(on);
}

void SoundManager_Script::click() {
    if (_instance) _instance->buttonClickSound();
}

const SoundEffect& SoundManager_Script::effect(const std::string& name) {
    // Static because a reference is returned: it must outlive the call. A found effect is a
    // reference into the service's sounds and lives as long as they do.
    static const SoundEffect silent;
    if (!_instance || !_instance->sounds) return silent;
    return _instance->sounds->effect(name);
}

void SoundManager_Script::play_effect(const std::string& name) {
    if (!_instance) return;
    // All the event effects share this one channel, so they go out as one-shots: a coin picked up
    // right after another does not cut the first one off.
    if (auto* e = _instance->channel(kEffects)) effect(name).play_one_shot(*e);
}
