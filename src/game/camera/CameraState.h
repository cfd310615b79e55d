// CameraState: one named framing of the follow camera rig: tilt range, pivot offset, camera
// distance, field of view and the moment the rig moves. Angles in degrees, distances in metres.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/reflect.h"
#include "game/camera/UpdateType.h"

struct CameraState {
    BT_RECORD(CameraState)

    std::string id;                        // found by exact, case-sensitive name
    float minAngle = 0;                    // the lowest tilt is -minAngle
    float maxAngle = 0;                    // the highest tilt
    bool useDefualtPosition = false;       // take pivotPosition from the rig's default state
    glm::vec3 pivotPosition{0.0f};         // the pivot's local position
    bool useDefualtCameraZ = false;        // take cameraZ from the default state
    float cameraZ = 0;                     // the camera's local z on the pivot; negative is behind
    bool useDefualtFov = false;            // take cameraFov from the default state
    float cameraFov = 0;                   // below 1 counts as 2
    UpdateType updateType = UpdateType::PerFrame;
};
