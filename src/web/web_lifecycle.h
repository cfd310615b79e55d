// WebLifecycle: tells the game when the page is put away and when it is back. Away while the
// page is hidden (another tab, the phone's home screen, the screen off), from "pagehide" until
// "pageshow", and from "freeze" until "resume"; these come from the browser's own events, at
// once, even while the page draws no frames. Each change, and only a change, reaches the handler.
#pragma once

#include <functional>

namespace bt::web {

class WebLifecycle {
public:
    using Handler = std::function<void(bool present)>;
    // From now on the page's changes go to `handler`; null stops them.
    static void watch(Handler handler);
};

}  // namespace bt::web
