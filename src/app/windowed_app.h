// The windowed run of the app: the game in its window, with its mixer, optionally after a
// scenario script, optionally ending in a screenshot.
#pragma once

#include <chrono>
#include <optional>
#include <ostream>

#include "app/command_line.h"
#include "app/scenario_command.h"
#include "engine/core/engine.h"

namespace bt {

// Opens the window on `engine` (the game installed, the store set) and plays until the window
// closes, the game quits or --frames ends it. Exit status as run_app's: a script's own result
// when it did not pass, 4 when the window or the screenshot could not be made.
int run_windowed(Engine& engine, const Options& options, const std::optional<scenario::Script>& script,
                 std::chrono::steady_clock::time_point start, std::ostream& out, std::ostream& err);

}  // namespace bt
