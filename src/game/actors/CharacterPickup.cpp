/*
 * One carried collectable is the state shared by a pickup and its drop. enableLineRenderObject
 * stores the index, scale and trigger object and shows the matching display;
 * disableLineRenderObject copies that display into the world, reports the stored object to the
 * current quest and clears the state. In between, late_update keeps the tongue line attached to
 * the display. Displays and horns are lists in which one entry at most is switched on, so a change
 * hides the whole list first.
 */
#include "game/actors/CharacterPickup.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/store/settings_store.h"
#include "game/quest/QuestManager.h"

BT_REFLECT(CharacterPickup) {
    t.field("pickupcharacter", &CharacterPickup::pickupcharacter)
        .field("pickupchar", &CharacterPickup::pickupchar)
        .field("indexes", &CharacterPickup::indexes)
        .field("scale", &CharacterPickup::scale)
        .field("animatorfortounge", &CharacterPickup::animatorfortounge)
        .field("horns", &CharacterPickup::horns)
        .field("toungs", &CharacterPickup::toungs)
        .field("tongueLine", &CharacterPickup::tongueLine)
        .computed<bool>("carrying", [](const CharacterPickup& c) { return c.carrying(); })
        .op("disableLineRenderObject", &CharacterPickup::disableLineRenderObject)
        .op("hornSelected", &CharacterPickup::hornSelected);
}

namespace {
constexpr int32_t kFootballQuest = 19;

void show_all(const std::vector<bt::Ref<bt::GameObject>>& objects, bool on) {
    for (const auto& o : objects)
        if (o) o->set_active(on);
}
}  // namespace

void CharacterPickup::on_enable() {
    if (animatorfortounge) animatorfortounge->set_enabled(false);
    show_all(pickupcharacter, false);
    show_all(horns, false);
    hornSelected(0);
    if (toungs) toungs->set_active(bt::Engine::get().store().get_int("QuestCompleted", 0) == kFootballQuest);
    show_tongue(carrying_ && display(indexes, nullptr));
}

// Null means an index outside the list or an empty entry, and only the former is logged. Callers
// pass a field name to get the log line and null to stay quiet, which late_update needs because it
// would otherwise log on every frame.
bt::GameObject* CharacterPickup::display(int32_t index, const char* field) const {
    if (index >= 0 && static_cast<std::size_t>(index) < pickupcharacter.size()) return pickupcharacter[index].get();
    if (field)
        bt::log("CharacterPickup: ", field, " ", index, " is out of range; pickupcharacter has ",
                pickupcharacter.size(), " entries");
    return nullptr;
}

// An empty list is accepted silently. A bad index is logged and leaves the current horns on,
// because the check comes before the list is hidden.
void CharacterPickup::hornSelected(int32_t index) {
    if (horns.empty()) return;
    if (index < 0 || static_cast<std::size_t>(index) >= horns.size()) {
        bt::log("CharacterPickup: horn index ", index, " is out of range; horns has ", horns.size(), " entries");
        return;
    }
    // One set of horns at a time: a new choice replaces the one worn before.
    show_all(horns, false);
    if (horns[index]) horns[index]->set_active(true);
}

void CharacterPickup::enableLineRenderObject(int32_t index, bt::GameObject& pickup, const glm::vec3& scle,
                                             bool isusedanimator) {
    // Scale and index are kept for the drop: the first sizes the dropped copy, the second finds
    // the display again.
    scale = scle;
    indexes = index;
    show_all(pickupcharacter, false);
    show_all(horns, false);
    pickupchar = bt::Ref<bt::GameObject>(&pickup);
    carrying_ = true;
    bt::GameObject* shown = nullptr;
    if (!pickupcharacter.empty()) {
        // A collectable pointing past the displays is still carried and counted, just not shown.
        shown = display(index, "indexopenobject");
        if (shown) shown->set_active(true);
    }
    if (isusedanimator && animatorfortounge) animatorfortounge->set_enabled(true);
    // This has to follow the assignments to indexes and carrying_, since show_tongue places the
    // line through late_update, which returns early when nothing is carried.
    show_tongue(shown != nullptr);
}

void CharacterPickup::disableLineRenderObject() {
    if (animatorfortounge) animatorfortounge->set_enabled(false);
    show_tongue(false);
    // The tongue button's timer also lands here when nothing was picked up: then there is
    // nothing to drop or count.
    if (carrying_) {
        // With an empty display list, null suppresses the log line, as having nothing to copy is
        // then normal.
        if (bt::GameObject* shown = display(indexes, pickupcharacter.empty() ? nullptr : "indexes")) drop_copy(*shown);
        QuestManager* manager = QuestManager::instance.get();
        if (pickupchar && manager && manager->currentQuest) manager->currentQuest->OnTargetAchieved(*pickupchar);
    }
    carrying_ = false;
    pickupchar.reset();
    hide_displays();
}

void CharacterPickup::drop_copy(bt::GameObject& shown) {
    bt::Engine& engine = bt::Engine::get();
    const bt::Transform& at = shown.transform();
    bt::GameObject& copy = engine.instantiate(shown, at.position(), at.rotation());
    copy.transform().set_local_scale(scale);
    // The display may already have a collider or a body; only what is missing is added, so
    // existing ones keep their settings.
    if (!copy.get_component<bt::BoxCollider>()) copy.add_component<bt::BoxCollider>();
    bt::Rigidbody* body = copy.get_component<bt::Rigidbody>();
    if (!body) body = &copy.add_component<bt::Rigidbody>();
    copy.set_active(true);
    body->add_force(glm::vec3(0.0f, kDropForce, 0.0f), bt::ForceMode::Force);
}

void CharacterPickup::hide_displays() { show_all(pickupcharacter, false); }

void CharacterPickup::show_tongue(bool on) {
    if (!tongueLine) return;
    tongueLine->set_enabled(on);
    // The end points are set at once, so the line does not appear with the positions of an earlier
    // carry.
    if (on) late_update();
}

void CharacterPickup::late_update() {
    if (!carrying_ || !tongueLine || !tongueLine->enabled()) return;
    bt::GameObject* shown = display(indexes, nullptr);
    if (!shown) return;
    tongueLine->set_positions({tongueLine->transform().position(), shown->transform().position()});
}
