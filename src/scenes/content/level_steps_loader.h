// Reads and checks the level steps of content/levels.json: per level its chain of checkpoint
// rings and its secondary objectives, and for the whole file the step dialog's texts by
// secondary objective number. Refused, naming file, field and value: a ring too close to a
// prop, to the start or to the ring before it; a ring that opens two dialogs, a task number
// outside 1 to 10 or a step past the ones its task number opens; a step without its text; a
// count of secondary objectives other than the rings that show them.
#pragma once

#include <string>
#include <vector>

#include "scenes/content/game_content.h"
#include "scenes/content/json_reader.h"

namespace bt {

// Ground distances (metres, across x and z) that keep a ring's volume clear of the rest.
constexpr float kRingPropClearance = 2.5f;   // from every prop: one run never counts both
constexpr float kRingStartClearance = 3.0f;  // from the dog's start: the spawn reaches nothing
constexpr float kRingSpacing = 4.0f;         // from the ring before: the next one is not reached at once

// The optional top-level "step_objectives": [{"number": 13, "text": "..."}, ...]. The result
// is indexed by number, "" where none is given. Throws ContentError.
std::vector<std::string> read_step_objectives(const JsonReader& top);

// The level's optional "checkpoints" and "secondary_objectives", read into `level` (whose
// start and props are read already) and checked against `step_objectives`. Throws ContentError.
void read_level_steps(const JsonReader& r, const std::vector<std::string>& step_objectives, LevelContent& level);

}  // namespace bt
