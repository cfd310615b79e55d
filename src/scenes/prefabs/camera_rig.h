// The follow camera rig of the game scenes, built around the player's dog:
//
//   Dog_cam          CameraManager, at the dog, turning with its heading; FollowCameraLook
//                    lets the player turn it for a while
//     Pivot          1.8 m up, tilted 10 degrees down
//       CameraTrans  6 m behind the pivot
//         Main Camera  tagged "MainCamera"
//
// and the three follow points the camera buttons choose, under the dog's "Cam_Heading" (a
// HeadingFollowPoint, turning after the dog along a spring): "Cam_Main" at the dog, "Cam_Left"
// and "Cam_Right" 1.2 m to either side. The rig follows "Cam_Main" until a button picks
// another point. Wall rays hit every layer.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace bt {
class Camera;
}

bt::GameObject& build_camera_rig(bt::Scene& scene, bt::GameObject& dog);
// The rig's main camera; null for an object that is not a rig's root.
bt::Camera* camera_rig_camera(const bt::GameObject& rig);
