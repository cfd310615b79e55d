/*
 * Records each event in memory and, while the file is open, also as a JSON line on disk. The file
 * pointer doubles as the mode switch: any failure to prepare, open or write resets it, and later
 * events stay in memory. The sequence number carries on from the file's last one.
 */
#include "sdk/analytics/analytics_service.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/store/data_dir.h"
#include "sdk/analytics/analytics_event_file.h"

namespace bt {

namespace {

std::string utc_now() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    // Flooring to whole seconds keeps the remainder within 0 to 999 ms; 7 ms is written as ".007Z"
    // right after the seconds.
    const auto seconds = floor<std::chrono::seconds>(now);
    const auto millis = duration_cast<milliseconds>(now - seconds).count();
    const std::time_t t = system_clock::to_time_t(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[40];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(millis));
    return text;
}

}  // namespace

AnalyticsService::AnalyticsService() = default;

AnalyticsService::AnalyticsService(const std::filesystem::path& data_dir)
    : path_(data_dir.empty() ? std::filesystem::path() : data_dir / kFileName) {
    std::string error;
    if (!prepare_data_dir(data_dir, error)) {
        stop_writing(error);
        return;
    }
    file_ = AnalyticsEventFile::open(path_, error);
    if (!file_) {
        stop_writing(error);
        return;
    }
    // With 41 as the file's last number, the next event gets 42.
    sequence_ = file_->last_sequence();
}

AnalyticsService::~AnalyticsService() = default;

void AnalyticsService::log_event(std::string_view name) {
    if (name.empty()) throw std::invalid_argument("an analytics event needs a name");
    // The event is stored and numbered before the write, so it still counts if the write fails.
    events_.emplace_back(name);
    ++sequence_;
    if (!file_) return;

    // The ordered type keeps seq, time and name in this order, and dump's indent of -1 keeps the
    // object on one line, as the file's reader expects.
    nlohmann::ordered_json line;
    line["seq"] = sequence_;
    line["time"] = utc_now();
    line["name"] = name;
    // A name that is not valid UTF-8 is written with replacement characters rather than lost.
    std::string error;
    if (!file_->append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), error))
        stop_writing(error);
}

// Scans this service's own events; those from earlier runs in the file are not included.
int AnalyticsService::count(std::string_view name) const {
    return static_cast<int>(std::count(events_.begin(), events_.end(), name));
}

void AnalyticsService::stop_writing(const std::string& reason) {
    file_.reset();
    log("Analytics: ", reason, "; events are counted in memory only");
}

}  // namespace bt
