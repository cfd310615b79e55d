/*
 * Registers a stat's name, value and ceiling for reflection.
 */
#include "sdk/animal/stat.h"

namespace bt {

BT_REFLECT(Stat) { t.field("name", &Stat::name).field("value", &Stat::value).field("max", &Stat::max); }

}  // namespace bt
