// Setting an unreadable store aside: the main file and its SQLite companions ("-wal", "-shm",
// "-journal") are renamed beside themselves to "<name>.corrupt-<UTC time>" (plus "-1", "-2", ...
// when that is taken), so the player's old data is kept for inspection and a fresh file can take
// its place. Nothing that already exists is ever replaced. Nothing moves unless this process
// holds the data folder's lock (data_dir_lock.h): without it both calls fail and touch nothing.
//
// The renames are restartable: before the first one the target name is written to the record
// "<name>.moving-aside", and the record goes only after the last. A start that finds the record
// finishes the move first (finish_move_aside), so a kill at any point splits no file from its
// companions and leaves none of them behind to be taken for a fresh store's.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace bt {

// Moves `file` (which may be missing when only companions are left) and its companions aside.
// Returns true with `moved_to` set to the new name of `file`; false with `error` set otherwise.
bool move_aside(const std::filesystem::path& file, std::filesystem::path& moved_to,
                std::string& error);

// Copies `file` and its "-wal" beside themselves under the next free aside name, leaving both in
// place: the damaged log that SQLite is about to cut short is kept whole for inspection. True
// with `copied_to` set to the copy of `file`; false with `error` set otherwise.
bool copy_aside(const std::filesystem::path& file, std::filesystem::path& copied_to, std::string& error);

// Completes a move of `file` that an earlier run began and did not finish; `finished` is set to
// the name it was moving to. Without a record nothing happens. False with `error` set when the
// move cannot be completed (the record names no moved-aside file, or a rename fails).
bool finish_move_aside(const std::filesystem::path& file,
                       std::optional<std::filesystem::path>& finished, std::string& error);

}  // namespace bt
