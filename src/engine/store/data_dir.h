// Where the game keeps the player's files: the per-user data folder and its preparation.
#pragma once

#include <filesystem>
#include <string>

namespace bt {

constexpr const char* kSettingsFileName = "settings.db";

// $XDG_DATA_HOME/barktown when XDG_DATA_HOME is set and non-empty, else
// $HOME/.local/share/barktown (HOME from the password database when unset). Empty when neither
// is known.
std::filesystem::path default_data_dir();

// Creates `dir` (and its parents) and checks that files can be created in it. On failure returns
// false with `error` naming the folder and the reason.
bool prepare_data_dir(const std::filesystem::path& dir, std::string& error);

}  // namespace bt
