// Analytics: named events without parameters, appended to events.jsonl in the data folder as
// {"seq":N,"time":"2024-05-01T12:00:00.000Z","name":"..."} lines (UTC, milliseconds). Each event is
// flushed as it is logged. When the folder or the file cannot be written the service says so in
// one line and goes on counting events in memory. The per-event diagnostic line belongs to the
// game's CustomAnalytics, so the service writes lines only about its file.
//
//   engine.add_service<bt::AnalyticsService>(data_dir);   // the app
//   engine.add_service<bt::AnalyticsService>();           // in memory only (tests)
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/service.h"

namespace bt {

class AnalyticsEventFile;

class AnalyticsService : public Service {
public:
    static constexpr const char* kFileName = "events.jsonl";

    AnalyticsService();                                            // in memory only
    explicit AnalyticsService(const std::filesystem::path& data_dir);
    ~AnalyticsService() override;

    // Records one event. An empty name is refused with std::invalid_argument (nothing recorded).
    void log_event(std::string_view name);

    const std::vector<std::string>& events() const { return events_; }  // this service's, in order
    int count(std::string_view name) const;
    bool writing() const { return file_ != nullptr; }   // events still reach the file
    const std::filesystem::path& file() const { return path_; }  // the event file; empty in memory mode
    int64_t last_sequence() const { return sequence_; }

private:
    void stop_writing(const std::string& reason);

    std::filesystem::path path_;
    std::unique_ptr<AnalyticsEventFile> file_;
    std::vector<std::string> events_;
    int64_t sequence_ = 0;
};

}  // namespace bt
