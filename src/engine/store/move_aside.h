// Setting an unreadable file aside: the file (and its SQLite -wal, -shm and -journal companions)
// is renamed beside itself to "<name>.corrupt-<UTC time>" (plus "-1", "-2", ... when that is
// taken), so the player's old data is kept for inspection and a fresh file can take its place.
// Nothing that already exists is ever replaced.
#pragma once

#include <filesystem>
#include <string>

namespace bt {

// Returns true with `moved_to` set to the new name of `file`; false with `error` set otherwise.
bool move_aside(const std::filesystem::path& file, std::filesystem::path& moved_to,
                std::string& error);

}  // namespace bt
