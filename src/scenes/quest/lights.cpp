// The quest scene's lights: the sunny, night, evening and rainy suns (the quests light the
// farm with the sunny one), the rain, the yard's point lights and the day sky that the HUD
// keeps turning.
#include <memory>

#include "engine/core/engine.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "game/quest/GamePlayUIHandler.h"
#include "scenes/builder/weather.h"
#include "scenes/quest/quest_parts.h"

namespace bt::build::quest {

namespace {
Ref<GameObject> sun(Scene& scene, std::string name, const glm::vec3& euler, Color colour, float intensity, bool on) {
    return Ref<GameObject>(&sun_light(scene, std::move(name), euler, colour, intensity, on));
}
}  // namespace

void build_lights(Scene& scene, GamePlayUIHandler& gph) {
    gph.Day_Skybox = sky_material("Day_Skybox", {0.50f, 0.74f, 0.96f, 1});
    // The scene opens on a grey evening sky; the first quest turns it to day on its next frame.
    MaterialPtr dusk = sky_material("Overcast_Skybox", {0.55f, 0.55f, 0.62f, 1});
    if (auto* render = Engine::get().service<RenderSettings>()) {
        render->skybox = dusk;
        render->ambient_color = {0.36f, 0.36f, 0.40f, 1};
    }

    gph.Directional_light_Sunny = sun(scene, "Directional_light_Sunny", {50, 30, 0}, {1.0f, 0.96f, 0.88f, 1}, 1.1f, false);
    gph.Directional_light_Night = sun(scene, "Directional_light_Night", {40, 200, 0}, {0.45f, 0.52f, 0.80f, 1}, 0.3f, false);
    gph.Directional_light_evening =
        sun(scene, "Directional_light_evening", {15, 250, 0}, {1.0f, 0.62f, 0.40f, 1}, 0.8f, true);
    gph.Directional_light_raining =
        sun(scene, "Directional_light_raining", {60, 120, 0}, {0.70f, 0.75f, 0.85f, 1}, 0.5f, false);

    RainShape storm;  // over the fenced farm
    storm.height = 30;
    storm.speed = 14;
    storm.lifetime = 1.6f;
    storm.width = 2 * kFenceHalf + 8;
    storm.rate = 3600;
    storm.max_drops = 6000;
    GameObject& rain = rain_cloud(scene, storm);
    gph.Rain_thunderstorm = Ref<GameObject>(&rain);

    // Yard lamps by the barn, the house and the shed; lit until the first quest's day comes.
    GameObject& lamps = scene.create_object("Pointlights");
    const glm::vec3 places[] = {{-30, 4, 30}, {31, 4, 34}, {36, 3.5f, -34}, {-44, 4, 12}};
    int n = 0;
    for (const glm::vec3& p : places) {
        GameObject& lamp = lamps.create_child("Pointlight_" + std::to_string(n++));
        lamp.transform().set_position(p);
        auto& light = lamp.add_component<Light>();
        light.light_type = LightType::Point;
        light.color = {1.0f, 0.85f, 0.6f, 1};
        light.range = 14;
        light.intensity = 0.9f;
        gph.Pointlights.emplace_back(&lamp);
    }
}

}  // namespace bt::build::quest
