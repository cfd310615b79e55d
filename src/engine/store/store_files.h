// The files one settings store is made of on disk: the main file and the companions SQLite keeps
// beside it ("-wal", "-shm", "-journal"), and the checks made on them before SQLite opens any.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace bt {

// The longest companion suffix goes last: path lengths are checked against it.
constexpr std::array<const char*, 3> kStoreCompanions = {"-shm", "-wal", "-journal"};

std::filesystem::path companion_of(const std::filesystem::path& file, const char* suffix);

// False with `error` set when SQLite could not open the store at `file`: its path (with the
// longest companion name) is longer than SQLite allows, or the main file or a companion exists
// but is no regular file (a named pipe would block the start for ever).
bool check_store_files(const std::filesystem::path& file, std::string& error);

// The "-wal" and "-journal" that lie beside a main file that is missing or empty. They may hold
// the player's saved writes, which SQLite would drop; empty when there are none.
std::vector<std::filesystem::path> orphaned_companions(const std::filesystem::path& file);

}  // namespace bt
