/*
 * Registers the modifier's stat index and amount for reflection.
 */
#include "sdk/animal/stat_modifier.h"

namespace bt {

BT_REFLECT(StatModifier) { t.field("stat", &StatModifier::stat).field("value", &StatModifier::value); }

}  // namespace bt
