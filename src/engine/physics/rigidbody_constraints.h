// RigidbodyConstraints: bit flags that freeze a body's motion along world axes.
#pragma once

namespace bt {

namespace RigidbodyConstraints {
constexpr int None = 0;
constexpr int FreezePositionX = 1 << 0;
constexpr int FreezePositionY = 1 << 1;
constexpr int FreezePositionZ = 1 << 2;
constexpr int FreezeRotationX = 1 << 3;
constexpr int FreezeRotationY = 1 << 4;
constexpr int FreezeRotationZ = 1 << 5;
constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
constexpr int FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

}  // namespace bt
