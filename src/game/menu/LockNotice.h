// LockNotice: a short line over the menu that says why a locked level cannot be played yet.
// The locks of the level tiles call show_reason with their reason. The line shows at full
// strength, stays a moment, fades out and hides; a new reason while one is up replaces it and
// starts the timing again. Timed in real seconds, so it also fades when the game is paused.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/ui/text.h"

class LockNotice : public bt::Component {
    BT_COMPONENT(LockNotice, bt::Component)
public:
    bt::Ref<bt::Text> label;   // shows the reason
    float holdSeconds = 1.6f;  // at full strength
    float fadeSeconds = 0.6f;  // from full to nothing, then hidden

    void show_reason(const std::string& reason);

private:
    bt::Routine fade_out();
    void set_alpha(float alpha);
};
