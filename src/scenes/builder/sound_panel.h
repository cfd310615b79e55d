// The sound settings' panel, the same in the menu and over the pause panels: hidden on
// `canvas` until the SoundPanel's "open" is called (a "Sound" button's operation). The
// SoundPanel goes on the canvas first, for the buttons that open it; the panel is built last,
// so that it is drawn over everything else on the canvas.
#pragma once

#include "scenes/builder/ui_builder.h"

class SoundPanel;

namespace bt::build {

SoundPanel& add_sound_settings(const Ui& canvas);
void build_sound_panel(const Ui& canvas, SoundPanel& sounds);

}  // namespace bt::build
