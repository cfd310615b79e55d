// CustomAnalytics: the game's design events ("Quest_Started_3", "Rated_from_Gameplay", ...).
// Every event goes through logDesignEvent, which sends it to the running engine's analytics
// service and writes "Analytics: <name>". Nothing here ever throws at the caller.
#pragma once

#include <string>

#include "engine/core/reflect.h"

class CustomAnalytics {
    BT_RECORD(CustomAnalytics)
public:
    CustomAnalytics() = delete;

    // Spaces become underscores. Failures (an empty name included) are logged as
    // "Analytics: Error in Analytics: <reason>" and swallowed.
    static void logDesignEvent(const std::string& eventName);
};
