// The destruction scene's three skies (day, evening, rain), the sun light of each and the
// rain. The scene opens on the day sky; a level switches to its own 3.2 s after it starts.
#include "engine/core/engine.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "game/effects/LampAtDusk.h"
#include "game/destruction/Gameplay_Script_Handler.h"
#include "scenes/builder/weather.h"
#include "scenes/destruction/destruction_parts.h"

namespace bt::build::destruction {

void build_skies(Scene& scene, Gameplay_Script_Handler& gsh) {
    gsh.Day_Skybox = sky_material("Day_Skybox", {0.45f, 0.70f, 0.95f, 1});
    gsh.Evening = sky_material("Evening", {0.85f, 0.45f, 0.30f, 1});
    gsh.Raining = sky_material("Raining", {0.40f, 0.44f, 0.50f, 1});
    if (auto* render = Engine::get().service<RenderSettings>()) {
        render->skybox = gsh.Day_Skybox;
        render->ambient_color = {0.35f, 0.35f, 0.38f, 1};
    }

    gsh.Directional_light_Sunny =
        Ref<GameObject>(&sun_light(scene, "Directional_light_Sunny", {50, 30, 0}, {1.0f, 0.96f, 0.88f, 1}, 1.1f, true));
    gsh.Directional_light_evening =
        Ref<GameObject>(&sun_light(scene, "Directional_light_evening", {15, 250, 0}, {1.0f, 0.62f, 0.40f, 1}, 0.8f, false));
    gsh.Directional_light_raining =
        Ref<GameObject>(&sun_light(scene, "Directional_light_raining", {60, 120, 0}, {0.70f, 0.75f, 0.85f, 1}, 0.5f, false));

    // The street lamps burn only under the evening and rainy skies, when the day's sun is off.
    if (GameObject* town = scene.find_root("Town")) {
        Ref<Light> day(gsh.Directional_light_Sunny->get_component<Light>());
        for (int i = 0;; ++i) {
            GameObject* bulb = town->find_child("Street_Lamp_" + std::to_string(i) + "/Bulb");
            if (!bulb) break;
            auto& dusk = bulb->add_component<LampAtDusk>();
            dusk.sun = day;
            dusk.lamp = Ref<Light>(bulb->get_component<Light>());
        }
    }

    // Rain falls from a wide cloud over the plaza, shown only by a rainy level.
    GameObject& rain = rain_cloud(scene, RainShape{});
    gsh.Rain_thunderstorm = Ref<GameObject>(&rain);
    rain.set_active(false);
}

}  // namespace bt::build::destruction
