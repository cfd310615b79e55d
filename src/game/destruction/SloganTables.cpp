/*
 * Tells whether a task type stands in a numbered row of one of two fixed tables. Both public
 * functions hand over to lists, which checks the row number and searches that row.
 */
#include "game/destruction/SloganTables.h"

#include <algorithm>
#include <array>

namespace {
using T = Task_Type;
using Row = std::array<T, 3>;

// Callers count rows from 1: level 2 is the second line, so it lists Hit_Ball but not Hit_Can.
constexpr std::array<Row, 10> kFirst{{
    {T::Collect_Coins, T::Hit_Pumpkin, T::Hit_Trophy},
    {T::Break_Vase, T::Hit_Ball, T::Hit_dustbin},
    {T::Break_plants, T::Eat_Apple, T::Hit_Can},
    {T::Break_plants, T::Collect_Coins, T::Eat_Apple},
    {T::Hit_dustbin, T::Hit_Pumpkin, T::Hit_Trophy},
    {T::Break_Vase, T::Hit_Ball, T::Hit_Can},
    {T::Collect_Coins, T::Hit_Pumpkin, T::Hit_Trophy},
    {T::Break_Vase, T::Hit_Ball, T::Hit_dustbin},
    {T::Break_plants, T::Eat_Apple, T::Hit_Can},
    {T::Break_Vase, T::Hit_Ball, T::Hit_Can},
}};

// The order within a row does not matter, since the whole row is searched.
constexpr std::array<Row, 10> kSecond{{
    {T::Break_plants, T::Collect_Coins, T::Break_Vase},
    {T::Break_Statues, T::Collect_Coins, T::Hit_cushion},
    {T::Break_plants, T::Collect_Coins, T::Hit_Ball},
    {T::Collect_Coins, T::Break_Vase, T::Break_lamp},
    {T::Break_bottles, T::Break_Water_melons, T::Collect_Coins},
    {T::Break_Statues, T::Collect_Coins, T::Crush_laptop},
    {T::Collect_Coins, T::Hit_Ball, T::Break_lamp},
    {T::Collect_Coins, T::Break_plates, T::Break_cups},
    {T::Break_plants, T::Collect_Coins, T::Crush_laptop},
    {T::Break_Statues, T::Collect_Coins, T::Break_Vase},
}};

bool lists(const std::array<Row, 10>& table, int32_t row, Task_Type type) {
    // Rejects 0, negatives and 11 upwards before row - 1 is used as an index. The limit must
    // change together with the table sizes.
    if (row < 1 || row > 10) return false;
    const Row& r = table[static_cast<std::size_t>(row - 1)];
    return std::find(r.begin(), r.end(), type) != r.end();
}
}  // namespace

bool first_slogan_table_lists(int32_t level, Task_Type type) { return lists(kFirst, level, type); }
bool second_slogan_table_lists(int32_t row, Task_Type type) { return lists(kSecond, row, type); }
