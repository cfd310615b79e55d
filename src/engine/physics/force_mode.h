// ForceMode: how Rigidbody::add_force and add_torque read their vector.
#pragma once

namespace bt {

enum class ForceMode {
    Force,           // newtons (or N·m), spread over the next physics step; depends on mass
    Impulse,         // N·s (or N·m·s), applied at once; depends on mass
    VelocityChange,  // m/s (or rad/s) added at once, whatever the mass
    Acceleration,    // m/s² (or rad/s²) over the next physics step, whatever the mass
};

}  // namespace bt
