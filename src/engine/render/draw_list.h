// DrawList: what the renderer draws this frame, gathered from the loaded scenes by
// collect_draw_list(): the enabled cameras in depth order and the main one, the visible mesh
// renderers and terrains with their world matrices, the lights that count, the line strips in
// world space and the scene's render settings. Only live things are listed: an object hidden
// (itself or by a parent) or a component switched off is left out.
//
// The pointers are good until game code runs again (the next frame's updates); the renderer
// uses the list at once and keeps one DrawList from frame to frame, so after the first frames
// collecting allocates nothing.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/color.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace bt {

class Camera;
class Engine;
class LineRenderer;
class MeshRenderer;
class RenderSettings;
class Terrain;

struct DrawItem {
    const MeshRenderer* renderer = nullptr;
    MeshPtr mesh;           // never null or empty
    MaterialPtr material;   // null: the renderer's default material
    glm::mat4 world{1.0f};
    int layer = 0;
};

struct TerrainItem {
    const Terrain* terrain = nullptr;
    MeshPtr mesh;           // the grid for the terrain's pixel error
    MaterialPtr material;
    glm::mat4 world{1.0f};  // a translation to the terrain's corner
    int layer = 0;
};

struct LightItem {
    const Light* light = nullptr;
    LightType type = LightType::Point;
    Color color;
    float intensity = 1.0f;
    float range = 0.0f;
    bool shadows = false;
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // where the light shines (directional)
};

struct LineItem {
    const LineRenderer* line = nullptr;
    std::size_t first = 0;   // into DrawList::line_points
    std::size_t count = 0;   // at least 2
    float width = 0.0f;
    Color color;
    bool loop = false;
    MaterialPtr material;
    int layer = 0;
};

struct DrawList {
    static constexpr int kDefaultMaxPointLights = 4;

    const Camera* main_camera = nullptr;
    std::vector<const Camera*> cameras;   // enabled, lowest depth first
    std::vector<DrawItem> renderers;
    std::vector<TerrainItem> terrains;
    std::vector<LightItem> lights;        // directional ones first, then point lights nearest first
    std::vector<LineItem> lines;
    std::vector<glm::vec3> line_points;
    const RenderSettings* settings = nullptr;  // null when the engine has none

    void clear();  // keeps the capacity
};

// Fills `out` (cleared first). Point lights beyond the `max_point_lights` nearest the main
// camera are left out (with no main camera, the first ones found are kept); a negative
// count is taken as 0.
void collect_draw_list(Engine& engine, DrawList& out, int max_point_lights = DrawList::kDefaultMaxPointLights);
DrawList collect_draw_list(Engine& engine, int max_point_lights = DrawList::kDefaultMaxPointLights);

}  // namespace bt
