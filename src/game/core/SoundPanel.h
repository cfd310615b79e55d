// SoundPanel: the sound settings' panel, opened from the main menu and the pause panels. Its
// buttons turn the sound on and off and the music and effects up and down; each change is
// heard at once and saved. The texts show the settings as they stand. The back key closes it.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/ui/text.h"

struct SoundSettings;

class SoundPanel : public bt::Component {
    BT_COMPONENT(SoundPanel, bt::Component)
public:
    bt::Ref<bt::GameObject> panel;  // shown by open(), hidden by close()
    bt::Ref<bt::Text> soundText, musicText, effectsText;

    void open();
    void close();
    void toggle_sound();
    void music_down() { change_music(-1); }
    void music_up() { change_music(1); }
    void effects_down() { change_effects(-1); }
    void effects_up() { change_effects(1); }

    static std::string level_text(const char* what, int step);  // e.g. "Music 70%"

protected:
    void update() override;

private:
    void change_music(int by);
    void change_effects(int by);
    void store_and_show(const SoundSettings& s);
    void show(const SoundSettings& s);
};
