// The physics layers the game gives its objects. Everything is on the default layer but the
// creatures and what they drop, so that the follow camera's wall rays see walls, trees and
// ground, and never pull the camera in because a fox ran between it and the dog.
#pragma once

#include <cstdint>

namespace GameLayers {

inline constexpr int Default = 0;
inline constexpr int Actors = 8;  // the dog, animals, people, dropped rewards and pickups
inline constexpr int MapMarkers = 9;  // the fighters' markers, for a map view only

// What the player's camera draws: everything but the map markers.
inline constexpr uint32_t PlayerView = ~(1u << MapMarkers);

// What the follow camera's wall rays hit.
inline constexpr uint32_t CameraWalls = ~(1u << Actors);

}  // namespace GameLayers
