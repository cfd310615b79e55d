// The menu's advert objects: the ad manager "VelmoManager" with the unit ids of every format
// from content/ads.json, and the app-open advert "AppOpenAdManager". Both register on their
// first visit to the menu and survive scene loads; built before the consent step, which starts
// the SDK through the facade.
#pragma once

#include "engine/core/scene.h"
#include "scenes/content/game_content.h"

namespace bt::build::menu {

void build_adverts(Scene& scene, const GameContent& content);

}  // namespace bt::build::menu
