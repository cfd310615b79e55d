#include "game/quest/PlayerDeath.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/actors/CharacterPickup.h"
#include "game/ads/KivAdsManager.h"
#include "game/quest/GamePlayUIHandler.h"
#include "game/quest/QuestManager.h"
#include "sdk/animal/animal_controller.h"

BT_REFLECT(PlayerDeath) {
    t.field("player", &PlayerDeath::player)
        .field("failPanel", &PlayerDeath::failPanel)
        .field("panelDelay", &PlayerDeath::panelDelay)
        .readonly("isDead", &PlayerDeath::isDead)
        .op("OnPlayerDied", &PlayerDeath::OnPlayerDied);
}

namespace {
void show(const bt::Ref<bt::GameObject>& object, bool on) {
    if (object) object->set_active(on);
}
}  // namespace

void PlayerDeath::on_enable() {
    if (!isDead) show(failPanel, false);
}

void PlayerDeath::OnPlayerDied() {
    if (isDead) return;
    isDead = true;
    hold_still();
    GamePlayUIHandler* gph = GamePlayUIHandler::GPH.get();
    // Behind a quest level's win panel the next level already runs; a death there takes
    // nothing from the win, whose buttons reload the scene or go home.
    if (gph && gph->winPanel && gph->winPanel->active_in_hierarchy()) {
        bt::log("PlayerDeath: the dog is down behind the win panel; the win stands");
        return;
    }
    bt::log("PlayerDeath: the dog is down; the quest is lost");
    // Fail before the drop, so what falls from the mouth is not counted as brought back.
    if (QuestManager* manager = QuestManager::instance.get(); manager && manager->currentQuest) manager->Failed();
    drop_carried();
    if (gph) {
        for (const auto* shown : {&gph->toungebutton, &gph->jumpbtn, &gph->Control_Canvas, &gph->Shooter_Health,
                                  &gph->EnemyHealth})
            show(*shown, false);
    }
    start_routine(open_panel());
}

void PlayerDeath::hold_still() {
    if (!player) return;
    auto* controller = player->get_component<bt::AnimalController>();
    if (!controller) return;
    controller->set_input({0.0f, 0.0f});
    controller->set_run(false);
    controller->can_move = false;
}

void PlayerDeath::drop_carried() {
    GamePlayUIHandler* gph = GamePlayUIHandler::GPH.get();
    if (!gph || !gph->ispickup) return;
    // The tongue's carry timer may still press the button later: with nothing carried and the
    // hint left alone, that press only resets the button.
    if (gph->charpickup) gph->charpickup->disableLineRenderObject();
    gph->ispickup = false;
}

bt::Routine PlayerDeath::open_panel() {
    co_await bt::wait_real_seconds(panelDelay);
    show(failPanel, true);
    bt::Engine::get().time().set_time_scale(kStoppedTimeScale);
    KivAdsManager::HideBannerAd();
    KivAdsManager::HideLargeBanner();
    KivAdsManager::ShowRectBanner(BannerSize::MediumRectangle, BannerPosition::BottomRight);
    KivAdsManager::ShowInterstitialAd();
}
