/*
 * Maps each task type to its name and its task list line through one constant table, and maps a
 * name back to its type. The enum value is the index into the table, so both directions rely on
 * the rows standing in enum order.
 */
#include "game/core/Task_Type.h"

namespace {
struct Entry {
    std::string_view name;
    std::string_view text;
};
// Row n must describe the enumerator with value n: Collect_Coins is 8, so it has to be the ninth
// row.
constexpr std::array<Entry, kTaskTypeCount> kTypes{{
    {"Break_Boxes", "Break the boxes"},
    {"Break_Crates", "Hit Crates"},
    {"Break_bottles", "Hit Bottles"},
    {"Break_Water_melons", "Hit the WaterMelons"},
    {"Break_Statues", "Hit Statues"},
    {"Break_Barrels", "Hit Barrels"},
    {"Scare_Hit_kids", "Scare Kids"},
    {"Break_plants", "Break Plants"},
    {"Collect_Coins", "Collect Coins"},
    {"Break_Vase", "Crush the Vase"},
    {"Hit_Ball", "Hit Balls"},
    {"Pop_Balloon", "Pop Balloons"},
    {"Hit_cushion", "Hit Cushions"},
    {"Break_lamp", "Break Lamps"},
    {"Crush_laptop", "Crush Laptops"},
    {"Break_plates", "Break Plates"},
    {"Break_cups", "Break Cups"},
    {"Hit_dustbin", "Hit Dustbins"},
    {"Eat_Apple", "Eat Apples"},
    {"Hit_Can", "Hit Cans"},
    {"Hit_Pumpkin", "Hit the Pumpkins"},
    {"Hit_Trophy", "Hit the Trophy"},
}};

// Guards the table index against a number cast to the enum, such as -1 or 22.
bool in_range(Task_Type t) { return static_cast<int32_t>(t) >= 0 && static_cast<int32_t>(t) < kTaskTypeCount; }
}  // namespace

std::string_view task_type_name(Task_Type type) { return in_range(type) ? kTypes[static_cast<int>(type)].name : ""; }

std::string_view task_objective_text(Task_Type type) {
    return in_range(type) ? kTypes[static_cast<int>(type)].text : "";
}

std::optional<Task_Type> task_type_from_name(std::string_view name) {
    // The match is exact and case-sensitive: "Break_bottles" gives 2, "Break_Bottles" gives no
    // value.
    for (int i = 0; i < kTaskTypeCount; ++i)
        if (kTypes[i].name == name) return static_cast<Task_Type>(i);
    return std::nullopt;
}
