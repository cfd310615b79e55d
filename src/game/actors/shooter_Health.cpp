/*
 * Contact with the volume drives a bar in the HUD: the dog's entry shows it, each physics step
 * with an attack trigger inside lowers it, and the dog's exit hides it. The remaining health lives
 * only in the image's fill amount, with no copy in this class, so without that image nothing
 * drains and nobody is killed.
 */
#include "game/actors/shooter_Health.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/image.h"
#include "game/quest/GamePlayUIHandler.h"
#include "game/quest/QuestManager.h"
#include "sdk/animal/attack_trigger.h"

BT_REFLECT(shooter_Health) {
    t.field("isDeadImediately", &shooter_Health::isDeadImediately)
        .field("Shooter", &shooter_Health::Shooter)
        .field("isCanvasOpen", &shooter_Health::isCanvasOpen)
        .field("once", &shooter_Health::once);
}

namespace {
bt::GameObject* panel() {
    GamePlayUIHandler* hud = GamePlayUIHandler::GPH.get();
    return hud ? hud->Shooter_Health.get() : nullptr;
}

void show_panel(bool on) {
    if (bt::GameObject* p = panel()) p->set_active(on);
}

// The bar is the image on the panel's first child.
bt::Image* bar() {
    bt::GameObject* p = panel();
    bt::GameObject* first = p && p->child_count() > 0 ? p->child(0) : nullptr;
    return first ? first->get_component<bt::Image>() : nullptr;
}
}  // namespace

void shooter_Health::on_trigger_enter(bt::Collider& other) {
    if (!other.game_object().compare_tag("Player")) return;
    show_panel(true);
    if (!isCanvasOpen || once) return;
    if (GamePlayUIHandler* hud = GamePlayUIHandler::GPH.get()) hud->hornSelection();
    once = true;
    if (QuestManager* manager = QuestManager::instance.get(); manager && manager->playerstartPosition)
        manager->playerstartPosition->set_active(true);
}

void shooter_Health::on_trigger_stay(bt::Collider& other) {
    // The attack component is what counts here, not the tag: the dog merely standing inside does
    // not drain the bar.
    if (!other.game_object().get_component<bt::AttackTrigger>()) return;
    show_panel(true);
    bt::Image* fill = bar();
    if (!fill) return;
    if (isDeadImediately)
        fill->set_fill_amount(0);
    else
        fill->set_fill_amount(fill->fill_amount() - kDrainPerSecond * bt::game_time().fixed_delta_time());
    if (fill->fill_amount() > 0) return;

    if (Shooter) Shooter->OnHit(transform().position(), kKillDamage);
    // Switching the box off keeps later steps from hitting the shooter again; the panel is hidden
    // here rather than left to on_trigger_leave.
    if (bt::BoxCollider* box = game_object().get_component<bt::BoxCollider>()) box->set_enabled(false);
    show_panel(false);
}

void shooter_Health::on_trigger_leave(bt::Collider& other) {
    if (other.game_object().compare_tag("Player")) show_panel(false);
}
