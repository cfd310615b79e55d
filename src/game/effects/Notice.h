// Notice: a short message on the HUD ("Could not open the page"). show() puts the text in and
// shows it; it stays kShownSeconds, fades out over kFadeSeconds and hides. Both in real time,
// so it also fades behind a panel that has stopped the game. A second show() starts it over.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/text.h"

class Notice : public bt::Component {
    BT_COMPONENT(Notice, bt::Component)
public:
    static constexpr double kShownSeconds = 2.5;
    static constexpr double kFadeSeconds = 0.5;
    // What the player reads when an outside page (rating, privacy ...) did not open.
    static constexpr const char* kPageNotOpened = "Could not open the page";

    bt::Ref<bt::Text> Label;  // where the message goes; the object's own Text when empty

    void show(const std::string& message);

private:
    bt::Routine fade_out();
};
