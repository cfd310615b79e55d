/*
 * Tidies an event name, sends it to the analytics service when there is one and logs it, all
 * inside one try block so that a failure ends as a log line.
 */
#include "game/ads/CustomAnalytics.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "sdk/analytics/analytics_service.h"

BT_REFLECT(CustomAnalytics) { t.static_op("logDesignEvent", &CustomAnalytics::logDesignEvent); }

void CustomAnalytics::logDesignEvent(const std::string& eventName) {
    try {
        // Thrown to reach the handler below, which logs it like other failures.
        if (eventName.empty()) throw std::invalid_argument("the event has no name");
        std::string name = eventName;
        // "Quest Started 3" becomes "Quest_Started_3"; the caller's string is untouched.
        std::replace(name.begin(), name.end(), ' ', '_');
        // Without an engine or an analytics service the event is only logged.
        if (bt::Engine* engine = bt::Engine::current())
            if (auto* analytics = engine->service<bt::AnalyticsService>()) analytics->log_event(name);
        bt::log("Analytics: ", name);
    } catch (const std::exception& e) {
        bt::log("Analytics: Error in Analytics: ", e.what());
    } catch (...) {
        bt::log("Analytics: Error in Analytics: unknown error");
    }
}
