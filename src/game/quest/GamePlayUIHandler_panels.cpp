// The HUD controller's panels: pause and resume, home and restart, the quest levels' win
// panel with its coins, the quest-completed banner and the coin video.
#include <algorithm>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "game/core/clamped_sum.h"
#include "game/ads/KivAdsManager.h"
#include "game/menu/Menus_Script_Handler.h"
#include "game/menu/MyStoreHandler.h"
#include "game/quest/GamePlayUIHandler.h"

namespace {
constexpr int kMenuScene = 0;
constexpr int kQuestScene = 1;
constexpr int32_t kLastQuestLevel = 23;
constexpr int32_t kQuestLevelButtons = 4;  // "mode3" unlocks at most this many quest levels

void show(const bt::Ref<bt::GameObject>& object, bool on) {
    if (object) object->set_active(on);
}

void set_time_scale(float scale) { bt::Engine::get().time().set_time_scale(scale); }

bt::SettingsStore& store() { return bt::Engine::get().store(); }

// The wallet's balance plus one reward, stored and returned; held inside 32 bits.
int32_t add_coins(int32_t reward) {
    const int64_t sum = int64_t{store().get_int("totalCoins_Earned", 0)} + reward;
    const int32_t held = clamped_sum(sum);
    if (held != sum) bt::log("GamePlayUIHandler: \"totalCoins_Earned\" is full; kept at ", held);
    store().set_int("totalCoins_Earned", held);
    return held;
}
}  // namespace

// --------------------------------------------------------------- pause

void GamePlayUIHandler::Pause() {
    set_time_scale(kPausedTimeScale);
    show(Paused_Panel, true);
    show(Control_Canvas, false);
    show_largebanner();
    show_intersitial();
}

void GamePlayUIHandler::Resume() {
    bt::log("Resume called");
    set_time_scale(1);
    show(Paused_Panel, false);
    show(Control_Canvas, true);
    show_banner();
}

// --------------------------------------------------------------- leaving and reloading

void GamePlayUIHandler::Home() {
    bt::Engine::get().load_scene(kMenuScene);
    hide_all_banners();
}

void GamePlayUIHandler::Restart() {
    // The last quest level was won: replay it rather than run past the quest levels.
    if (Menus_Script_Handler::ismode3 && store().get_int("QuestCompleted", 0) > kLastQuestLevel)
        store().set_int("QuestCompleted", kLastQuestLevel);
    bt::Engine::get().load_scene(kQuestScene);
}

void GamePlayUIHandler::nextButtonpressed() {
    if (store().get_int("QuestCompleted", 0) > kLastQuestLevel) {
        Home();
        return;
    }
    Restart();
    show(winPanel, false);
}

// --------------------------------------------------------------- the win of a quest level

void GamePlayUIHandler::setValue() {
    show(winPanel, true);
    show_intersitial();
    const int32_t unlocked = store().get_int("mode3", 0);
    const int32_t held = std::clamp(unlocked, 0, kQuestLevelButtons);
    if (held != unlocked) bt::log("GamePlayUIHandler: stored \"mode3\" ", unlocked, " is outside 0 to 4; taken as ", held);
    store().set_int("mode3", std::min(held + 1, kQuestLevelButtons));
    coinstemp = add_coins(kCoinReward);
    if (coinsText) coinsText->text = std::to_string(coinstemp);
}

// --------------------------------------------------------------- the quest-completed banner

bt::Routine GamePlayUIHandler::delay_questCompleted() {
    // Runs on the quest manager, so the handler may be gone when it resumes.
    const bt::Ref<GamePlayUIHandler> self(this);
    show_intersitial();
    co_await bt::wait_real_seconds(2);
    if (!self) co_return;
    show(QuestCompleted_UI, true);
    co_await bt::wait_real_seconds(5);
    if (!self) co_return;
    show(QuestCompleted_UI, false);
}

// --------------------------------------------------------------- the coin video

// Pays only for a video that was asked for here and then played: the flag is set before the
// request and cleared when no video is available, as in the destruction scene.
void GamePlayUIHandler::showRewardedAd() {
    isCoins = true;
    const bt::Ref<GamePlayUIHandler> self(this);
    KivAdsManager::ShowRewardedAd(
        [self] {
            if (self) self->RewardedVideoComplete();
        },
        [self] {
            if (!self) return;
            self->isCoins = false;
            self->noInternet();
        });
}

void GamePlayUIHandler::RewardedVideoComplete() {
    if (!isCoins) {
        bt::log("GamePlayUIHandler: no coin video was played; no coins");
        return;
    }
    isCoins = false;
    if (!MyStoreHandler::myStoreInstance) return;
    coinstemp = add_coins(kCoinReward);
    if (coinsText) coinsText->text = std::to_string(coinstemp);
}

void GamePlayUIHandler::noInternet() {}
