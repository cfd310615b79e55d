/*
 * Drives the dog carousel from two separate cursors: count is the dog whose card, lock and buttons
 * are shown, index is the stand the camera looks at. next() and previous() move only count, Next()
 * and Previous() move only index, and on_enable() sets both to the same dog. Unlock flags live in
 * the settings store, so buying, rewards and progress rules write a flag there and
 * check_locks_selection() reads it back to redraw the card. Gold_Coins is a copy of the stored
 * gold, refreshed by Update_coins().
 */
#include "game/menu/Dog_Selection.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "engine/tween/tween_manager.h"
#include "game/ads/KivAdsManager.h"
#include "game/core/SoundManager_Script.h"
#include "game/core/clamped_sum.h"

BT_REFLECT(Dog_Selection) {
    t.field("locks", &Dog_Selection::locks)
        .field("characters", &Dog_Selection::characters)
        .field("characters_stats", &Dog_Selection::characters_stats)
        .field("next_btn", &Dog_Selection::next_btn)
        .field("previous_btn", &Dog_Selection::previous_btn)
        .field("select_btn", &Dog_Selection::select_btn)
        .field("video_btn", &Dog_Selection::video_btn)
        .field("Badges_required", &Dog_Selection::Badges_required)
        .field("cameraObject", &Dog_Selection::cameraObject)
        .field("Coins_Required", &Dog_Selection::Coins_Required)
        .field("NotEnoughCoins", &Dog_Selection::NotEnoughCoins)
        .field("Dog_Price", &Dog_Selection::Dog_Price)
        .field("price_lines", &Dog_Selection::price_lines)
        .field("Gold_Coins", &Dog_Selection::Gold_Coins)
        .field("GoldCoinstext", &Dog_Selection::GoldCoinstext)
        .field("CameraTransform", &Dog_Selection::CameraTransform)
        .field("index", &Dog_Selection::index)
        .field("count", &Dog_Selection::count)
        .static_field("Dsg", &Dog_Selection::Dsg)
        .op("next", &Dog_Selection::next)
        .op("previous", &Dog_Selection::previous)
        .op("Next", &Dog_Selection::Next)
        .op("Previous", &Dog_Selection::Previous)
        .op("Buy", &Dog_Selection::Buy)
        .op("select_button", &Dog_Selection::select_button)
        .op("show_rewarded", &Dog_Selection::show_rewarded)
        .op("RewardedVideoComplete", &Dog_Selection::RewardedVideoComplete);
}

namespace {

bt::SettingsStore& store() { return bt::Engine::get().store(); }

// Lets a scene leave a button or icon unassigned: an empty reference is passed over.
void show(const bt::Ref<bt::GameObject>& object, bool on) {
    if (object) object->set_active(on);
}

// The progress rules: each unlocks its dog once, when its value is exactly the threshold.
struct UnlockRule {
    int32_t dog;
    const char* value_key;
    int32_t equal_to;
    const char* flag_key;
};
// When the panel opens with "unlockLevel_mode1" at 4, dog 1 is unlocked; at 9 it is dog 2. A third
// rule watches "unlockLevel_mode2" for dog 3.
constexpr UnlockRule kUnlockRules[] = {
    {1, "unlockLevel_mode1", 4, "unlockLevel_Dog1_Dialoge"},
    {2, "unlockLevel_mode1", 9, "unlockLevel_Dog2_Dialoge"},
    {3, "unlockLevel_mode2", 6, "unlockLevel_Dog3_Dialoge"},
};

}  // namespace

std::string Dog_Selection::unlock_key(int32_t dog) { return "char_unlock" + std::to_string(dog); }

void Dog_Selection::awake() { Dsg = bt::Ref<Dog_Selection>(this); }

// ---------------------------------------------------------------- opening the panel

void Dog_Selection::on_enable() {
    // Writes the value straight back, so a store without the key gets an explicit 0.
    store().set_int("GoldCollected", store().get_int("GoldCollected", 0));
    Update_coins();
    for (const auto& badge : Badges_required) show(badge, false);
    // Dog 0's flag and the progress rules come before start_dog(), which reads the flags they may
    // set.
    store().set_int(unlock_key(0), 1);
    apply_unlock_rules();
    index = count = start_dog();
    ChangeCamera();
    update_arrows();
    check_locks_selection();
}

void Dog_Selection::apply_unlock_rules() {
    for (const UnlockRule& rule : kUnlockRules) {
        // The flag key, set below on the first match, makes later openings pass the rule over even
        // while the value still equals the threshold.
        if (store().get_int(rule.value_key, 0) != rule.equal_to || store().get_int(rule.flag_key, 0) != 0) continue;
        store().set_int(unlock_key(rule.dog), 1);
        store().set_int(rule.flag_key, 1);
    }
}

// The last dog of the unbroken run of unlocked dogs from dog 0; dog 0 when all are unlocked.
int32_t Dog_Selection::start_dog() const {
    // With dogs 0, 1 and 2 unlocked and 3 locked this gives 2, even if dog 5 is unlocked too,
    // because the scan stops at the first gap. An empty characters list gives 0.
    const auto dogs = static_cast<int32_t>(characters.size());
    for (int32_t n = 0; n < dogs; ++n)
        if (store().get_int(unlock_key(n), 0) == 0) return n > 0 ? n - 1 : 0;
    return 0;
}

void Dog_Selection::Update_coins() {
    Gold_Coins = store().get_int("GoldCollected", 0);
    if (GoldCoinstext) GoldCoinstext->text = std::to_string(Gold_Coins);
}

// ---------------------------------------------------------------- the carousel

bt::GameObject* Dog_Selection::entry(const std::vector<bt::Ref<bt::GameObject>>& list, int32_t i,
                                     const char* what) const {
    // The per-dog lists are filled separately in the scene and may differ in length, so a short
    // one costs a log line and not a read past its end.
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) {
        bt::log("Dog_Selection: no ", what, " for dog ", i, "; the panel has ", list.size());
        return nullptr;
    }
    return list[static_cast<std::size_t>(i)].get();
}

void Dog_Selection::show_entry(const std::vector<bt::Ref<bt::GameObject>>& list, int32_t i, const char* what,
                               bool on) const {
    if (bt::GameObject* o = entry(list, i, what)) o->set_active(on);
}

void Dog_Selection::update_arrows() {
    // next() and previous() do not clamp count; hiding one arrow at 0 and the other at kLastDog is
    // what stops the buttons at the ends.
    show(previous_btn, count > 0);
    show(next_btn, count < kLastDog);
}

void Dog_Selection::next() {
    SoundManager_Script::click();
    // The old card has to be hidden before count moves, since check_locks_selection() shows the
    // new card and hides none.
    show_entry(characters_stats, count, "stats card", false);
    ++count;
    update_arrows();
    check_locks_selection();
    show_entry(Badges_required, count, "badge", true);
    show_entry(Badges_required, count - 1, "badge", false);
}

void Dog_Selection::previous() {
    SoundManager_Script::click();
    show_entry(characters_stats, count, "stats card", false);
    --count;
    update_arrows();
    check_locks_selection();
    show_entry(Badges_required, count, "badge", true);
    show_entry(Badges_required, count + 1, "badge", false);
}

void Dog_Selection::Next() {
    const auto stands = static_cast<int32_t>(CameraTransform.size());
    // Unlike count, the camera wraps round: with 8 stands, 7 is followed by 0, and Previous() goes
    // from 0 to 7.
    index = index + 1 >= stands ? 0 : index + 1;
    ChangeCamera();
}

void Dog_Selection::Previous() {
    const auto stands = static_cast<int32_t>(CameraTransform.size());
    // With no stands this gives -1, which ChangeCamera() logs and ignores.
    index = index - 1 < 0 ? stands - 1 : index - 1;
    ChangeCamera();
}

void Dog_Selection::ChangeCamera() {
    if (index < 0 || static_cast<std::size_t>(index) >= CameraTransform.size()) {
        bt::log("Dog_Selection: no camera stand ", index, "; the panel has ", CameraTransform.size());
        return;
    }
    const TransitionTween& stand = CameraTransform[static_cast<std::size_t>(index)];
    auto* tweens = bt::Engine::get().service<bt::TweenManager>();
    if (!tweens || !cameraObject || !stand.endingTransform) return;
    bt::Transform& camera = cameraObject->transform();
    const bt::Transform& to = stand.endingTransform->transform();
    // The camera is a scene root, so its local rotation is its world rotation.
    bt::Sequence glide = tweens->sequence(bt::Ref<bt::Object>(cameraObject.get()));
    glide.append(tweens->move_to(camera, to.position(), stand.tweenDuration));
    // Joined to the move and given the same duration, so the camera turns while it travels.
    glide.join(tweens->rotate_local_to(camera, to.euler_angles(), stand.tweenDuration, bt::RotateMode::Fast));
}

// Redraws everything that depends on whether dog count is unlocked. It must run after each change
// of count or of that dog's flag; only a stored 1 counts as unlocked.
void Dog_Selection::check_locks_selection() {
    const bool unlocked = store().get_int(unlock_key(count), 0) == 1;
    show_entry(locks, count, "lock", !unlocked);
    show(select_btn, unlocked);
    show(video_btn, !unlocked);
    show(Dog_Price, !unlocked);
    // An owned dog's card no longer shows what it cost.
    if (count >= 0 && static_cast<std::size_t>(count) < price_lines.size())
        show(price_lines[static_cast<std::size_t>(count)], !unlocked);
    show_entry(characters_stats, count, "stats card", true);
}

// ---------------------------------------------------------------- buying and choosing

void Dog_Selection::Buy() {
    SoundManager_Script::click();
    if (count < 0 || static_cast<std::size_t>(count) >= Coins_Required.size()) {
        bt::log("Dog_Selection: no price for dog ", count, "; the panel has ", Coins_Required.size(),
                "; nothing bought");
        return;
    }
    const int32_t price = Coins_Required[static_cast<std::size_t>(count)];
    // Compares with the copy of the gold taken at the last Update_coins(). A price equal to the
    // gold held is affordable.
    if (Gold_Coins < price) {
        show(NotEnoughCoins, true);
        return;
    }
    bt::log(Gold_Coins, "  before  ");
    // The subtraction is done in 64 bits before clamped_sum() brings it back to 32. With 500 gold
    // and a price of 300, 200 is left.
    Gold_Coins = clamped_sum(int64_t{Gold_Coins} - price);
    bt::log(Gold_Coins, "  after  ");
    // Stored before Update_coins(), which reads the amount back from the store; the other way
    // round the label would show the old sum.
    store().set_int("GoldCollected", Gold_Coins);
    Update_coins();
    store().set_int(unlock_key(count), 1);
    check_locks_selection();
}

void Dog_Selection::select_button() {
    SoundManager_Script::click();
    // Dog_material_set reads this key when it is enabled and uses the number as its texture index.
    store().set_int("SelectedDog", count);
}

void Dog_Selection::show_rewarded() {
    SoundManager_Script::click();
    // The callback may run after this panel is gone, so it holds a Ref and tests it instead of
    // capturing a bare this.
    bt::Ref<Dog_Selection> self(this);
    KivAdsManager::ShowRewardedAd(
        [self] {
            if (self) self->rewardedAdCompleted();
        },
        [] {});  // no video available: the dog simply stays locked
}

void Dog_Selection::RewardedVideoComplete() { rewardedAdCompleted(); }

void Dog_Selection::rewardedAdCompleted() {
    // The flag is written first because the redraw below reads it from the store. No gold is spent
    // on this path.
    store().set_int(unlock_key(count), 1);
    check_locks_selection();
}
