// The destruction scene's three skies (day, evening, rain), the sun light of each and the
// rain. The scene opens on the day sky; a level switches to its own 3.2 s after it starts.
#include <memory>

#include "engine/core/engine.h"
#include "engine/particles/particle_system.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "game/destruction/Gameplay_Script_Handler.h"
#include "scenes/destruction/destruction_parts.h"

namespace bt::build::destruction {

namespace {
MaterialPtr sky(std::string name, Color colour) {
    auto m = std::make_shared<Material>(std::move(name), Shading::Sky);
    m->color = colour;
    m->set_float("_Rotation", 0);
    return m;
}

GameObject& sun(Scene& scene, std::string name, const glm::vec3& euler, Color colour, float intensity, bool on) {
    GameObject& o = scene.create_object(std::move(name));
    o.transform().set_euler_angles(euler);
    auto& light = o.add_component<Light>();
    light.light_type = LightType::Directional;
    light.color = colour;
    light.intensity = intensity;
    light.shadows = true;
    light.set_enabled(on);
    return o;
}
}  // namespace

void build_skies(Scene& scene, Gameplay_Script_Handler& gsh) {
    gsh.Day_Skybox = sky("Day_Skybox", {0.45f, 0.70f, 0.95f, 1});
    gsh.Evening = sky("Evening", {0.85f, 0.45f, 0.30f, 1});
    gsh.Raining = sky("Raining", {0.40f, 0.44f, 0.50f, 1});
    if (auto* render = Engine::get().service<RenderSettings>()) {
        render->skybox = gsh.Day_Skybox;
        render->ambient_color = {0.35f, 0.35f, 0.38f, 1};
    }

    gsh.Directional_light_Sunny =
        Ref<GameObject>(&sun(scene, "Directional_light_Sunny", {50, 30, 0}, {1.0f, 0.96f, 0.88f, 1}, 1.1f, true));
    gsh.Directional_light_evening =
        Ref<GameObject>(&sun(scene, "Directional_light_evening", {15, 250, 0}, {1.0f, 0.62f, 0.40f, 1}, 0.8f, false));
    gsh.Directional_light_raining =
        Ref<GameObject>(&sun(scene, "Directional_light_raining", {60, 120, 0}, {0.70f, 0.75f, 0.85f, 1}, 0.5f, false));

    // Rain falls from a wide cloud over the plaza, shown only by a rainy level.
    GameObject& rain = scene.create_object("Rain_thunderstorm");
    rain.transform().set_position({0, 25, 0});
    rain.transform().set_euler_angles({90, 0, 0});  // forward points down
    auto& drops = rain.add_component<ParticleSystem>();
    drops.start_speed = 12;
    drops.start_lifetime = 2.2f;
    drops.start_size = 0.05f;
    drops.rate_over_time = 400;
    drops.max_particles = 1200;
    drops.cone_angle = 25;
    drops.gravity_modifier = 1;
    gsh.Rain_thunderstorm = Ref<GameObject>(&rain);
    rain.set_active(false);
}

}  // namespace bt::build::destruction
