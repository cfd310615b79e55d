/*
 * Registers all ten fields of CameraState for reflection under their member names; a field added
 * to the struct needs an entry here too before it can be reached that way.
 */
#include "game/camera/CameraState.h"

BT_REFLECT(CameraState) {
    t.field("id", &CameraState::id)
        .field("minAngle", &CameraState::minAngle)
        .field("maxAngle", &CameraState::maxAngle)
        .field("useDefualtPosition", &CameraState::useDefualtPosition)
        .field("pivotPosition", &CameraState::pivotPosition)
        .field("useDefualtCameraZ", &CameraState::useDefualtCameraZ)
        .field("cameraZ", &CameraState::cameraZ)
        .field("useDefualtFov", &CameraState::useDefualtFov)
        .field("cameraFov", &CameraState::cameraFov)
        .field("updateType", &CameraState::updateType);
}
