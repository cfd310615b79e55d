// A look at a store's "-wal" before SQLite opens it. SQLite trusts the log's frames up to the
// first one whose checksum or salt does not match and drops the rest without a word: right for
// a write cut short, a silent loss when a byte went bad in the middle. This finds the second
// case: a break followed by a later whole transaction of the same log.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace bt {

struct WalBreak {
    std::uint64_t frames = 0;      // frames in the file
    std::uint64_t trusted = 0;     // frames before the break, the ones SQLite keeps
    std::uint64_t commits_lost = 0;  // whole transactions after the break
};

// The break in the log at `wal`, or nullopt when it is missing, empty, whole, or only its last
// write was cut short. A header that is no log's, or whose checksum fails, before whole frames,
// is a break at frame 0.
std::optional<WalBreak> find_wal_break(const std::filesystem::path& wal);

}  // namespace bt
