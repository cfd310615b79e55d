// The 22 kinds of destruction task, with the line each shows in the task list.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

enum class Task_Type : int32_t {
    Break_Boxes = 0,
    Break_Crates = 1,
    Break_bottles = 2,
    Break_Water_melons = 3,
    Break_Statues = 4,
    Break_Barrels = 5,
    Scare_Hit_kids = 6,
    Break_plants = 7,
    Collect_Coins = 8,
    Break_Vase = 9,
    Hit_Ball = 10,
    Pop_Balloon = 11,
    Hit_cushion = 12,
    Break_lamp = 13,
    Crush_laptop = 14,
    Break_plates = 15,
    Break_cups = 16,
    Hit_dustbin = 17,
    Eat_Apple = 18,
    Hit_Can = 19,
    Hit_Pumpkin = 20,
    Hit_Trophy = 21,
};

constexpr int kTaskTypeCount = 22;

// The enumerator's name ("Break_Boxes"); empty outside 0 to 21.
std::string_view task_type_name(Task_Type type);
// The task list line ("Break the boxes"); empty outside 0 to 21.
std::string_view task_objective_text(Task_Type type);
std::optional<Task_Type> task_type_from_name(std::string_view name);
