#include "app/game_setup.h"

namespace bt {

void install_game(Engine& /*engine*/, const GameSetup& /*setup*/, const GameContent& /*content*/) {
    // Services and scenes are added here as the game grows.
}

std::filesystem::path demo_script_path() { return std::filesystem::path(BT_CONTENT_DIR) / "demo.scn"; }

}  // namespace bt
