#include "app/game_setup.h"

#include "engine/assets/asset_cache.h"
#include "engine/audio/audio_service.h"
#include "game/core/SoundSettings.h"
#include "engine/device/device.h"
#include "engine/nav/nav_mesh_service.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_settings.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_service.h"
#include "frontend/input/button_shortcuts.h"
#include "game/core/GameEvents.h"
#include "game/core/GameSounds.h"
#include "scenes/destruction_scene.h"
#include "scenes/menu_scene.h"
#include "scenes/quest_scene.h"
#include "sdk/ads/ads_service.h"
#include "sdk/analytics/analytics_service.h"

namespace bt {

void install_game_services(Engine& engine, const GameSetup& setup, std::unique_ptr<AudioBackend> audio) {
    // Services run their frame hooks in this order. The asset cache has none; it comes first
    // so that every asset made from here on is shared through it.
    engine.add_service<AssetCache>();
    Device& device = engine.add_service<Device>(setup.headless);
    if (setup.device_memory_mb) device.set_memory_mb(*setup.device_memory_mb);
    if (setup.page_opener) device.set_page_opener(setup.page_opener);
    engine.add_service<UiService>();
    engine.add_service<PhysicsWorld>();
    engine.add_service<NavMeshService>();
    AudioService& sound = audio ? engine.add_service<AudioService>(std::move(audio)) : engine.add_service<AudioService>();
    SoundSettings::load(engine.store()).apply(sound);  // the player's saved sound settings
    // Put away, the game goes quiet and a level or quest waits behind its pause panel, which
    // stays up on the return: the player picks it up again with resume.
    device.on_focus_change([&engine, &sound](bool focused) {
        sound.set_suspended(!focused);
        if (!focused) frontend::ButtonShortcuts::pause(engine);
    });
    engine.add_service<TweenManager>();
    engine.add_service<RenderSettings>();
    if (setup.data_dir.empty()) engine.add_service<AnalyticsService>();
    else engine.add_service<AnalyticsService>(setup.data_dir);
    engine.add_service<GameEvents>();  // no frame hooks: what the demo narrates from
}

void install_game(Engine& engine, const GameSetup& setup, const GameContent& content,
                  std::unique_ptr<AudioBackend> audio) {
    install_game_services(engine, setup, std::move(audio));
    // The advertising SDK's stand-in answers as content/ads.json says.
    engine.add_service<ads::AdsService>(content.ads.sdk);

    // The clips are made once and shared by every visit to the menu.
    static const GameSounds sounds = GameSounds::make(content.sounds);
    register_menu_scene(engine, content, sounds);
    bt::register_destruction_scene(engine, content);
    bt::register_quest_scene(engine, content);
}

std::filesystem::path demo_script_path() { return std::filesystem::path(BT_CONTENT_DIR) / "demo.scn"; }

}  // namespace bt
