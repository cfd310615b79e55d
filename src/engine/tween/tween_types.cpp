/*
 * Checks whole numbers against the loop and rotation choices before casting them, with a logged
 * fallback.
 */
#include "engine/tween/tween_types.h"

#include "engine/core/log.h"

namespace bt {

LoopType loop_type_from_index(int32_t value, std::string_view what) {
    // The upper limit is the last LoopType number; adding a loop type means raising it.
    if (value >= 0 && value <= 2) return static_cast<LoopType>(value);
    log("Tweens: ", what, " has no loop type number ", value, " (0 to 2); using restart");
    return LoopType::Restart;
}

RotateMode rotate_mode_from_index(int32_t value, std::string_view what) {
    if (value >= 0 && value <= 3) return static_cast<RotateMode>(value);
    log("Tweens: ", what, " has no rotation mode number ", value, " (0 to 3); using fast");
    return RotateMode::Fast;
}

}  // namespace bt
