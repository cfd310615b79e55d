// The controller's end of a level: pause, completion with its unlock, gold and coin count-up,
// failure, the rewarded videos, the rating buttons and the adverts around the panels.
#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/store/settings_store.h"
#include "game/ads/CustomAnalytics.h"
#include "game/ads/KivAdsManager.h"
#include "game/core/GameConstants.h"
#include "game/core/GameEvents.h"
#include "game/core/SoundManager_Script.h"
#include "game/core/clamped_sum.h"
#include "game/destruction/Gameplay_Script_Handler.h"
#include "game/menu/MyStoreHandler.h"

namespace {
// References a scene leaves unset are skipped, so callers can switch panels without testing them
// first.
void show(const bt::Ref<bt::GameObject>& object, bool on) {
    if (object) object->set_active(on);
}

void set_time_scale(float scale) { bt::Engine::get().time().set_time_scale(scale); }

bt::SettingsStore& store() { return bt::Engine::get().store(); }

void vibrate() {
    if (auto* device = bt::Engine::get().service<bt::Device>()) device->vibrate();
}

void listener(bool on) {
    if (SoundManager_Script::_instance) SoundManager_Script::_instance->set_listener(on);
}

}  // namespace

// --------------------------------------------------------------- adverts

void Gameplay_Script_Handler::hide_all_banners() {
    KivAdsManager::HideBannerAd();
    KivAdsManager::HideLargeBanner();
}

void Gameplay_Script_Handler::show_banner() {
    // Both kinds of banner go first, whichever one is up, so changing from the corner rectangle to
    // the top strip does not leave the two on screen together. show_largebanner relies on the same
    // step in the other direction.
    hide_all_banners();
    KivAdsManager::ShowBannerAd(BannerSize::SmartBanner, BannerPosition::Top);
}

void Gameplay_Script_Handler::show_largebanner() {
    hide_all_banners();
    KivAdsManager::ShowRectBanner(BannerSize::MediumRectangle, BannerPosition::BottomRight);
}

void Gameplay_Script_Handler::show_intersitial() { KivAdsManager::ShowInterstitialAd(); }

// Behind the panels the world runs a thousand times slower, not stopped.
void Gameplay_Script_Handler::end_adverts() {
    set_time_scale(kPausedTimeScale);
    hide_all_banners();
    show_largebanner();
    show_intersitial();
}

// The wait counts real time, so the game keeps its current speed for half a second after the pause
// panel opens, and only then do the slowdown and the adverts come.
bt::Routine Gameplay_Script_Handler::delayedTimeScaler_Pause() {
    co_await bt::wait_real_seconds(0.5);
    // Cleared before the adverts run: from here there is nothing left to call off, and a later
    // resume_game_play finds 0 and goes straight to undoing their effects.
    pause_adverts_ = 0;
    end_adverts();
}

// Unlike the pause routine, its id is not kept, so resume_game_play cannot call it off.
bt::Routine Gameplay_Script_Handler::delayedTimeScaler_CompleteFail() {
    co_await bt::wait_real_seconds(1);
    end_adverts();
}

// --------------------------------------------------------------- pause, resume, restart, home

void Gameplay_Script_Handler::pause_game_play() {
    SoundManager_Script::click();
    if (SoundManager_Script::_instance) SoundManager_Script::_instance->gp_Sound_Stop();
    hide_all_game_play_buttons();
    // A second pause within the half second replaces the pending routine, so the adverts come
    // once, half a second after the last press.
    if (pause_adverts_) stop_routine(pause_adverts_);
    pause_adverts_ = start_routine(delayedTimeScaler_Pause());
    show(pause_dailoug, true);
    UpdateCoinsPaused();
}

void Gameplay_Script_Handler::UpdateCoinsPaused() {
    MyStoreHandler* wallet = MyStoreHandler::myStoreInstance.get();
    if (!wallet) return;
    coinstemp1 = wallet->getTotalCoins();
    // The total goes back unchanged: pausing pays nothing, it only refreshes coinstemp1 and the
    // text.
    wallet->setTotalCoins(coinstemp1);
    if (Coin_Paused_text) Coin_Paused_text->text = std::to_string(coinstemp1);
}

void Gameplay_Script_Handler::UpdateCoinsfail() {
    MyStoreHandler* wallet = MyStoreHandler::myStoreInstance.get();
    if (!wallet) return;
    coinstemp1 = wallet->getTotalCoins();
    wallet->setTotalCoins(coinstemp1);
    if (Coins_Failed_text) Coins_Failed_text->text = std::to_string(coinstemp1);
}

void Gameplay_Script_Handler::resume_game_play() {
    SoundManager_Script::click();
    if (SoundManager_Script::_instance) SoundManager_Script::_instance->gp_Sound_Resume();
    show_all_game_play_buttons();
    // A resume within half a second of the pause calls off its adverts, which would otherwise
    // slow the resumed game to a crawl behind no panel.
    if (pause_adverts_) {
        stop_routine(pause_adverts_);
        pause_adverts_ = 0;
    }
    // Needed when the pause lasted longer than half a second, because end_adverts has then already
    // dropped the scale to 0.001.
    set_time_scale(1);
    show(pause_dailoug, false);
    hide_all_banners();
    show_banner();
}

void Gameplay_Script_Handler::restart_game_play() {
    SoundManager_Script::click();
    // The scale outlasts a scene load, as next_button_pressed shows by leaving it to the menu, so
    // it has to be back at 1 before the level is loaded again.
    set_time_scale(1);
    show(pause_dailoug, false);
    show(loadingScreenObject, true);
    bt::Engine& engine = bt::Engine::get();
    if (bt::Scene* scene = engine.active_scene()) engine.load_scene(scene->build_index());
}

void Gameplay_Script_Handler::home() {
    SoundManager_Script::click();
    set_time_scale(1);
    bt::Engine::get().load_scene(0);
    hide_all_banners();
}

// --------------------------------------------------------------- completion

int32_t Gameplay_Script_Handler::level_coins_shown() const {
    // Without a label the level counts as having 0 coins, and nothing is logged.
    if (!Level_Coins) return 0;
    const std::string& text = Level_Coins->text;
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && *first == ' ') ++first;
    while (last > first && last[-1] == ' ') --last;
    int32_t value = 0;
    // from_chars stops at the first character that does not fit, so the whole trimmed text must be
    // used up: " 250 " gives 250, while "250x" leaves end at the x and counts as 0. An empty text
    // or a number beyond 32 bits also ends as 0.
    auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || first == last) {
        bt::log("Gameplay_Script_Handler: Level_Coins shows \"", text, "\", not a number; taken as 0");
        return 0;
    }
    return value;
}

void Gameplay_Script_Handler::level_complete_dailoug(float delay) {
    // Only Mode2 gets the panel, the unlock and the gold, which come after the delay. Hiding the
    // HUD canvases and paying the wallet coins happen in every mode and do not wait for it.
    if (GameConstants::Mode2) start_routine(CompleteLevel_mode2(delay));
    if (Canvas) Canvas->game_object().set_active(false);
    if (Canvas_CF) Canvas_CF->game_object().set_active(false);
    UpdateCoins();
}

// Shared by completion and the coin video: adds kCoinReward to the wallet and starts the count-up
// towards the new total, so 1200 becomes 1700. Without a wallet nothing is paid and the count-up
// runs to whatever coinstemp held before.
void Gameplay_Script_Handler::UpdateCoins() {
    if (MyStoreHandler* wallet = MyStoreHandler::myStoreInstance.get()) {
        coinstemp = clamped_sum(int64_t{wallet->getTotalCoins()} + kCoinReward);
        wallet->setTotalCoins(coinstemp);
    }
    start_routine(anim_coins());
}

// Shows 10, 60, 110 and so on, one step every 0.05 real seconds, until the next value would pass
// coinstemp. With 500 the last step is 460, since 510 is too large, and the count takes about half
// a second. Real time keeps it moving when end_adverts slows the world meanwhile.
bt::Routine Gameplay_Script_Handler::anim_coins() {
    // The counter has 64 bits so that it can step past a coinstemp near the 32-bit limit and end
    // the loop instead of overflowing.
    for (int64_t i = 10;; i += 50) {
        if (i > coinstemp) {
            // The final text is not the wallet total but the gold for the level: with 300 level
            // coins it reads 2300.
            if (Total_coins_Gp)
                Total_coins_Gp->text = std::to_string(clamped_sum(int64_t{level_coins_shown()} + kCompletionGold));
            co_return;
        }
        if (Total_coins_Gp) Total_coins_Gp->text = std::to_string(i);
        co_await bt::wait_real_seconds(0.05);
    }
}

void Gameplay_Script_Handler::unlock_next_level() {
    const int32_t selected = store().get_int("Selected_level_mode2", 1);
    const int32_t unlocked = store().get_int("unlockLevel_mode2", 1);
    // Only finishing the furthest unlocked level opens another: selected 3 with unlocked 3 stores
    // 4, while replaying level 2 changes nothing. With neither key stored both read 1, so level 2
    // opens.
    if (selected == unlocked) store().set_int("unlockLevel_mode2", clamped_sum(int64_t{unlocked} + 1));
}

// The jingle starts where the music stops; it is stopped again once the panel is up and the
// listener is off, so the end panels are silent (the listener mutes it meanwhile anyway).
void Gameplay_Script_Handler::stop_music_for_jingle(bool completed) {
    SoundManager_Script* sound = SoundManager_Script::_instance.get();
    if (!sound) return;
    sound->gp_Sound_Stop();
    sound->levelFail_Or_CompleteSound(completed ? sound->levelComplete : sound->levelFail);
}

bt::Routine Gameplay_Script_Handler::CompleteLevel_mode2(float delay) {
    co_await bt::wait_real_seconds(delay);
    // Tested after the delay, so a failure during the wait wins: the complete panel, the event and
    // the unlock are then left out, and only the gold below is paid.
    if (!level_complete_or_fail_event) {
        level_complete_or_fail_event = true;
        CustomAnalytics::logDesignEvent("Destruction_Level_Completed_" + std::to_string(selectedLevel_Prefs_mode2));
        GameEvents::tell(GameEvents::LevelEnded{selectedLevel_Prefs_mode2, true, level_coins_shown()});
        unlock_next_level();
        vibrate();
        stop_music_for_jingle(true);
        show(level_complete, true);
        listener(false);
        if (SoundManager_Script::_instance) SoundManager_Script::_instance->Stop_levelFail_Or_CompleteSound();
        start_routine(delayedTimeScaler_CompleteFail());
    }
    // A second completion still pays.
    store().set_int("GoldCollected", clamped_sum(int64_t{store().get_int("GoldCollected", 0)} +
                                                 level_coins_shown() + kCompletionGold));
}

// --------------------------------------------------------------- failure

void Gameplay_Script_Handler::level_fail_dailoug(float /*time_delay*/) {
    // The first ending decides: once a completion has opened its panel or a failure has been
    // handled, further failures do nothing, not even refresh the coin text.
    if (level_complete_or_fail_event) return;
    if (GameConstants::Mode2) {
        CustomAnalytics::logDesignEvent("Destruction_Level_Failed_" + std::to_string(selectedLevel_Prefs_mode2));
        GameEvents::tell(GameEvents::LevelEnded{selectedLevel_Prefs_mode2, false, level_coins_shown()});
        level_complete_or_fail_event = true;
        stop_music_for_jingle(false);
        vibrate();
        show(level_fail, true);
        // Failure hides the level the player was in, through played_level because the table entry
        // is only a template. Completion leaves its level visible.
        if (bt::GameObject* level = played_level(selectedLevel_Prefs_mode2)) level->set_active(false);
        listener(false);
        if (SoundManager_Script::_instance) SoundManager_Script::_instance->Stop_levelFail_Or_CompleteSound();
        start_routine(delayedTimeScaler_CompleteFail());
    }
    UpdateCoinsfail();
}

// --------------------------------------------------------------- leaving the complete panel

void Gameplay_Script_Handler::next_button_pressed() {
    SoundManager_Script::click();
    SoundManager_Script::click();
    if (SoundManager_Script::_instance) SoundManager_Script::_instance->Stop_levelFail_Or_CompleteSound();
    store().set_string("Coming_GP", "Yes");
    store().set_int("ChartBoastPart", 0);
    hide_all_banners();
    show_intersitial();
    show(level_complete, false);
    show(loadingScreenObject, true);
    // The time scale stays at 0.001 here; the menu sets it back when it starts.
    bt::Engine::get().load_scene(0);
}

void Gameplay_Script_Handler::rateUSButton() {
    SoundManager_Script::click();
    // Logged before the address is checked, so a press counts even when no page can be opened.
    CustomAnalytics::logDesignEvent("Rated_from_Gameplay");
    if (rate_page.empty()) {
        bt::log("Gameplay_Script_Handler: no rating page address is set");
        return;
    }
    // The notice appears only when a device service exists and reports that it could not open the
    // page; without that service the press ends silently.
    if (auto* device = bt::Engine::get().service<bt::Device>(); device && !device->open_url(rate_page) && pageNotice)
        pageNotice->show(Notice::kPageNotOpened);
}

void Gameplay_Script_Handler::not_now_rate() {
    SoundManager_Script::click();
    show(level_complete, true);
}

// --------------------------------------------------------------- rewarded videos

// The pending flag is set before the request, so that a request finding no video (the facade
// answers that at once) clears it again: a later video of the other kind then pays what it
// was asked for.
void Gameplay_Script_Handler::showRewardedAd() {
    isCoins = true;
    // The answer can come much later, so both callbacks test this reference when they run instead
    // of relying on a bare pointer to the controller.
    bt::Ref<Gameplay_Script_Handler> self(this);
    KivAdsManager::ShowRewardedAd([self] {
        if (self) self->RewardedVideoComplete();
    }, [self] {
        if (self) self->isCoins = false;
    });
}

void Gameplay_Script_Handler::showRewardedAdforSkipLevel() {
    isSkipLevel = true;
    bt::Ref<Gameplay_Script_Handler> self(this);
    KivAdsManager::ShowRewardedAd([self] {
        if (self) self->RewardedVideoComplete();
    }, [self] {
        if (self) self->isSkipLevel = false;
    });
}

void Gameplay_Script_Handler::RewardedVideoComplete() {
    // One finished video settles one request, coins first: if both flags were set, the skip would
    // stay pending until another video completes. With neither set nothing is paid.
    if (isCoins) {
        UpdateCoins();
        isCoins = false;
    } else if (isSkipLevel) {
        skip_level();
        isSkipLevel = false;
    }
}

// A skipped level pays no gold and sends no event.
void Gameplay_Script_Handler::skip_level() {
    // Follows the same rule as a real completion, so skipping an already passed level unlocks
    // nothing. Outside Mode2 the player just returns to scene 0.
    if (GameConstants::Mode2) unlock_next_level();
    show(loadingScreenObject, true);
    store().set_string("Coming_GP", "Yes");
    store().set_int("ChartBoastPart", 0);
    bt::Engine::get().load_scene(0);
}
