// StoreHealth: whether the player's progress is reaching lasting storage. Each place a save
// passes through reports here: the settings file itself (a full disk, a vanished data folder)
// and, in a browser, the copy into the browser's storage. Saves are failing while any of them
// fails; they work again once every one that failed has landed a save since. Times are the
// caller's clock in seconds (the engine's real time). The first failure of a spell is logged and
// said on stderr.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace bt {

class StoreHealth {
public:
    enum class Source { file, browser };

    // What the player is told: shown while saves fail, and for a while once they work again.
    static constexpr const char* kCannotSave = "Progress can't be saved on this device right now";
    static constexpr const char* kSavingAgain = "Progress is being saved again";

    void failed(Source source, const std::string& error, double now);
    void working(Source source, double now);

    bool failing() const;
    // When the current failing spell began; nullopt while healthy.
    std::optional<double> failing_since() const { return failing() ? std::optional(since_) : std::nullopt; }
    // The latest failure's words (kept after recovery, for the log and tests).
    const std::string& last_error() const { return last_error_; }
    // When saves last came back after failing; nullopt if they never failed.
    std::optional<double> recovered_at() const { return recovered_at_; }
    // How many failing spells have begun: a notice shown once per spell watches it.
    std::uint64_t spells() const { return spells_; }

private:
    std::array<bool, 2> failing_{};
    double since_ = 0;
    std::string last_error_;
    std::optional<double> recovered_at_;
    std::uint64_t spells_ = 0;
};

}  // namespace bt
