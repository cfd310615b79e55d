// MonkeyInvariants: what must hold after anything a player does, at any point of any scene.
//   - no balance below 0: "GoldCollected", "totalCoins_Earned", "Coins";
//   - "unlockLevel_mode2" 0 to 11, "mode3" 0 to 4;
//   - exactly one wallet (MyStoreHandler), one audio service (SoundManager_Script) and one
//     ad manager (VelmoManager), each the one its static self-reference names;
//   - the ad manager asks for personalised adverts exactly when "ConsentValue" says yes (2);
//   - every registered static reference names a live object whenever one of its class is live:
//     a self-reference left empty while its scene runs (or naming one that was destroyed while
//     another took its place) would send the game's calls nowhere.
// A destroyed object's Refs read empty by design and game code tests for that, so reads of an
// empty Ref are not counted; the statics are what outlives their targets.
#pragma once

#include <string>

namespace bt {

class Engine;

class MonkeyInvariants {
public:
    // "" when every invariant holds; otherwise what is broken, one clause per broken invariant.
    static std::string check(Engine& engine);
};

}  // namespace bt
