/*
 * Maps a task type to an effect name with a plain switch and no state; a type without a case of
 * its own falls to "hit", so the result is never null.
 */
#include "game/destruction/PropSound.h"

const char* prop_sound(Task_Type type) {
    switch (type) {
        case Task_Type::Break_Boxes:
        case Task_Type::Break_Crates:
        case Task_Type::Break_Barrels:
        case Task_Type::Break_Statues:
        case Task_Type::Crush_laptop: return "crate";
        case Task_Type::Break_bottles:
        case Task_Type::Break_Vase:
        case Task_Type::Break_lamp:
        case Task_Type::Break_plates:
        case Task_Type::Break_cups:
        case Task_Type::Hit_Trophy: return "clink";
        case Task_Type::Collect_Coins: return "coin";
        default: return "hit";
    }
}
