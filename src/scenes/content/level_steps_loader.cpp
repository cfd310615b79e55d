/*
 * Reads the step dialog's texts for the whole file, then each level's chain of rings, and refuses
 * a level whose rings, dialogs and texts do not fit together. read_step_objectives has to run
 * first, since read_level_steps looks up each step's text in its table. Which objective a step
 * opens is asked of Gameplay_Script_Handler::secondary_objective_number, with a task number and
 * the steps counted so far; 0 means no dialog. Rings that show a secondary objective are counted
 * on the way and matched with the level's texts at the end.
 */
#include "scenes/content/level_steps_loader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/destruction/Gameplay_Script_Handler.h"
#include "scenes/content/content_bounds.h"

namespace bt {
namespace {

// Bounds both the search in largest_number() and the task numbers a ring may name.
constexpr int kLastTaskNumber = 10;

float ground_distance(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

std::string metres(float m) {
    char text[32];
    // The rounding affects messages only. A ring 2.46 m from a prop is refused against the 2.5 m
    // limit although it prints as "2.5 m".
    std::snprintf(text, sizeof text, "%.1f m", static_cast<double>(m));
    return text;
}

// How many steps of `task_number` open the dialog.
int opening_steps(int task_number) {
    // Stops at the first step that gives 0, so it relies on the opening steps being the first
    // ones, without a gap, and on each task number reaching a 0.
    int n = 0;
    while (Gameplay_Script_Handler::secondary_objective_number(task_number, n) != 0) ++n;
    return n;
}

// Found by asking for every opening step of each task number, so the text table follows the game's
// own rule and needs no constant kept in step with it.
int largest_number() {
    int most = 0;
    for (int t = 1; t <= kLastTaskNumber; ++t)
        for (int s = 0; s < opening_steps(t); ++s)
            most = std::max(most, Gameplay_Script_Handler::secondary_objective_number(t, s));
    return most;
}

// `at` is the ring's position field, so errors name it, and `before` is null for the first ring. A
// distance equal to the limit passes: 2 m in x and 1.5 m in z from a prop is 2.5 m and allowed,
// while 2 m and 1 m is about 2.24 m and refused.
void check_place(const JsonReader& at, const glm::vec3& p, const LevelContent& level, const glm::vec3* before) {
    for (std::size_t i = 0; i < level.props.size(); ++i) {
        const float d = ground_distance(p, level.props[i].position);
        if (d < kRingPropClearance)
            at.fail("a ring must stand " + metres(kRingPropClearance) + " or more from every prop; props[" +
                    std::to_string(i) + "] is " + metres(d) + " away");
    }
    if (float d = ground_distance(p, level.start_position); d < kRingStartClearance)
        at.fail("a ring must stand " + metres(kRingStartClearance) + " or more from the start; it is " + metres(d) +
                " away");
    // Only the ring directly before is compared, so a chain may return to the place of an earlier
    // one.
    if (before)
        if (float d = ground_distance(p, *before); d < kRingSpacing)
            at.fail("a ring must stand " + metres(kRingSpacing) + " or more from the ring before it; it is " +
                    metres(d) + " away");
}

}  // namespace

std::vector<std::string> read_step_objectives(const JsonReader& top) {
    std::vector<std::string> texts;
    if (!top.has("step_objectives")) return texts;
    const int most = largest_number();
    // One slot more than the largest number, so that the number itself is the index. Slots 0 and 1
    // stay empty, as numbers start at 2.
    texts.resize(static_cast<std::size_t>(most) + 1);
    JsonReader list = top.at("step_objectives");
    for (std::size_t i = 0; i < list.size(static_cast<std::size_t>(most)); ++i) {
        JsonReader e = list.element(i);
        e.only({"number", "text"});
        JsonReader number = e.at("number");
        const int n = number.integer();
        if (n < 2 || n > most) number.fail("a secondary objective number runs from 2 to " + std::to_string(most));
        std::string& slot = texts[static_cast<std::size_t>(n)];
        // Slots start out empty, so a filled one means an earlier entry gave the same number.
        if (!slot.empty()) number.fail("this number has a text already");
        slot = player_text(e.at("text"));
    }
    return texts;
}

void read_level_steps(const JsonReader& r, const std::vector<std::string>& step_objectives, LevelContent& level) {
    std::size_t showing_secondary = 0;
    int steps = 0;  // the level's step counter as the rings reach it, one ring after the other
    if (r.has("checkpoints")) {
        JsonReader rings = r.at("checkpoints");
        if (rings.size() == 0) rings.fail("a chain needs at least one ring; leave the field out for none");
        for (std::size_t i = 0; i < rings.size(kMostCheckpoints); ++i) {
            JsonReader ring = rings.element(i);
            ring.only({"position", "secondary", "task_number"});
            CheckpointContent c;
            c.position = world_position(ring.at("position"));
            // Runs before this ring is pushed, so back() is still the ring before it.
            check_place(ring.at("position"), c.position, level, i > 0 ? &level.checkpoints.back().position : nullptr);
            if (ring.has("secondary")) c.shows_secondary = ring.at("secondary").boolean();
            if (ring.has("task_number")) {
                JsonReader number = ring.at("task_number");
                c.task_number = number.integer();
                if (c.shows_secondary)
                    number.fail("a ring opens one dialog: \"secondary\" or \"task_number\", not both");
                // The field's default of 0 means no task, but a file that writes 0 is refused;
                // leaving the field out is how to say none.
                if (c.task_number < 1 || c.task_number > kLastTaskNumber)
                    number.fail("a task number runs from 1 to " + std::to_string(kLastTaskNumber));
                // `steps` counts the level's earlier rings that carry a task number, whichever
                // number that was. If rings 1 and 3 carry one and ring 2 does not, ring 3 is asked
                // with steps = 1 and called step 2 in the message.
                const int objective = Gameplay_Script_Handler::secondary_objective_number(c.task_number, steps);
                if (objective == 0) {
                    const int opening = opening_steps(c.task_number);
                    number.fail("task number " + std::to_string(c.task_number) +
                                " opens the dialog on the level's first " +
                                (opening == 1 ? std::string("step") : std::to_string(opening) + " steps") +
                                " only; this ring is step " + std::to_string(steps + 1));
                }
                // The size test guards the index: the table is empty when the file has no
                // "step_objectives", and then any ring with a task number is refused here.
                if (static_cast<std::size_t>(objective) >= step_objectives.size() ||
                    step_objectives[static_cast<std::size_t>(objective)].empty())
                    number.fail("step_objectives has no text for secondary objective number " +
                                std::to_string(objective));
                ++steps;
            }
            showing_secondary += c.shows_secondary ? 1 : 0;
            level.checkpoints.push_back(c);
        }
    }
    if (r.has("secondary_objectives")) {
        JsonReader texts = r.at("secondary_objectives");
        for (std::size_t i = 0; i < texts.size(kMostCheckpoints); ++i)
            level.secondary_objectives.push_back(player_text(texts.element(i)));
        // Without checkpoints the count is 0, so only an empty list passes.
        if (texts.size() != showing_secondary)
            texts.fail("one text for each ring that shows one: the level's rings show " +
                       std::to_string(showing_secondary));
    } else if (showing_secondary > 0) {
        // A ring was counted, so "checkpoints" is known to exist and this at() cannot fail.
        r.at("checkpoints")
            .fail(std::to_string(showing_secondary) +
                  " of its rings show a secondary objective but the level has no \"secondary_objectives\"");
    }
}

}  // namespace bt
