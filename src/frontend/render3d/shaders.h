// The GLSL ES 3.0 sources of the 3D renderer's programs.
#pragma once

namespace bt::frontend::shaders {

constexpr int kMaxDirectionalLights = 4;
constexpr int kMaxPointLights = 8;

// Lit and unlit surfaces (meshes, terrain): instanced model and normal matrices, directional
// and point lights, the sun's shadow map, emission and linear fog. The fragment source has no
// #version line: SurfacePrograms builds it once per set of features (see surface_programs.h).
extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
// Depth only, from the sun, for the shadow map.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// The sky dome around the camera, at the far plane.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Line bands: world positions with a colour each.
extern const char* const kLineVertex;
extern const char* const kLineFragment;
// Particles: instanced camera-facing quads, stretched along fast velocities.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// The scaled-down scene target stretched over the framebuffer is a blit; no program.

}  // namespace bt::frontend::shaders
