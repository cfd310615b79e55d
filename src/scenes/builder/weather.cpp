/*
 * Makes the sky, sun and rain from the values a scene passes in. The sky comes back as a material,
 * while the sun and the rain are new objects created in the scene and returned by reference for
 * further setup.
 */
#include "scenes/builder/weather.h"

#include <memory>
#include <utility>

#include "engine/particles/particle_system.h"
#include "engine/render/light.h"

namespace bt::build {

MaterialPtr sky_material(std::string name, Color colour) {
    auto m = std::make_shared<Material>(std::move(name), Shading::Sky);
    m->color = colour;
    m->set_float("_Rotation", 0);
    return m;
}

GameObject& sun_light(Scene& scene, std::string name, const glm::vec3& euler, Color colour, float intensity, bool on) {
    GameObject& o = scene.create_object(std::move(name));
    o.transform().set_euler_angles(euler);
    auto& light = o.add_component<Light>();
    light.light_type = LightType::Directional;
    light.color = colour;
    light.intensity = intensity;
    light.shadows = true;
    // Only the Light component is switched, so the object itself stays active and the light can be
    // enabled later.
    light.set_enabled(on);
    return o;
}

GameObject& rain_cloud(Scene& scene, const RainShape& shape) {
    GameObject& rain = scene.create_object("Rain_thunderstorm");
    rain.transform().set_position({0, shape.height, 0});
    rain.transform().set_euler_angles({90, 0, 0});  // forward points down
    auto& drops = rain.add_component<ParticleSystem>();
    drops.start_speed = shape.speed;
    drops.start_lifetime = shape.lifetime;
    drops.start_size = 0.05f;
    drops.rate_over_time = shape.rate;
    // The cap has to cover rate times lifetime: by default 2000 x 1.5 = 3000 drops are alive at
    // once, under the 3200 allowed.
    drops.max_particles = shape.max_drops;
    drops.cone_angle = shape.cone_angle;
    // Flat along the object's z axis, which the rotation above turns downwards, so the square lies
    // level.
    drops.emit_box = {shape.width, shape.width, 0};
    drops.prewarm = true;
    drops.gravity_modifier = 1;
    return rain;
}

}  // namespace bt::build
