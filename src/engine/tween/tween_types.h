// The small choices a tween is made with: loop kind, clock and rotation mode. Scene files
// store them as whole numbers in this order.
#pragma once

#include <cstdint>
#include <string_view>

namespace bt {

enum class LoopType : int32_t {
    Restart = 0,      // each loop starts again from the start value
    Yoyo = 1,         // every other loop runs backwards
    Incremental = 2,  // each loop continues from where the last one ended
};
inline constexpr LoopType kDefaultLoopType = LoopType::Restart;

enum class UpdateType : int32_t {
    Normal = 0,    // scaled game time: stalls while the time scale is 0
    Unscaled = 1,  // real time: runs on behind a pause
};

enum class RotateMode : int32_t {
    Fast = 0,           // the shortest way to the end orientation (never more than half a turn)
    FastBeyond360 = 1,  // the raw Euler angles interpolated, so 0 to 720 spins twice
    WorldAxisAdd = 2,   // the angles are a turn added about the world axes
    LocalAxisAdd = 3,   // the angles are a turn added about the object's own axes
};

// Stored numbers to choices; out of range: logged (naming `what`) and the first choice.
LoopType loop_type_from_index(int32_t value, std::string_view what = "loop type");
RotateMode rotate_mode_from_index(int32_t value, std::string_view what = "rotation mode");

}  // namespace bt
