/*
 * Runs the jumps as a hand-over between a button press, the frame update and a routine. A press
 * sets isJump and starts jump(); update() uses up the flag and launches the body, while the
 * routine waits, counts the jump and brings the button back. Both read their setting at index
 * temp, which rises only after the waits.
 */
#include "game/actors/jumpupword.h"

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "game/core/SoundManager_Script.h"
#include "game/quest/GamePlayUIHandler.h"
#include "game/quest/QuestManager.h"

BT_REFLECT(jumpupword) {
    t.field("jumpForece", &jumpupword::jumpForece)
        .field("waitTime", &jumpupword::waitTime)
        .field("isJump", &jumpupword::isJump)
        .field("rigid", &jumpupword::rigid)
        .field("animator", &jumpupword::animator)
        .field("jumpbtn", &jumpupword::jumpbtn)
        .field("temp", &jumpupword::temp)
        .field("once", &jumpupword::once)
        .field("wao", &jumpupword::wao)
        .op("jumpscalingpresed", &jumpupword::jumpscalingpresed);
}

// temp and once are kept, so a pad shown again carries on from the jumps already counted.
void jumpupword::on_enable() {
    jumping_ = false;  // hiding the pad ended any jump that was running
    if (jumpbtn) jumpbtn->set_active(false);
    if (wao) wao->set_active(false);
}

void jumpupword::on_trigger_stay(bt::Collider& other) {
    if (other.game_object().compare_tag("Player") && jumpbtn) jumpbtn->set_active(true);
}

void jumpupword::on_trigger_leave(bt::Collider& other) {
    if (other.game_object().compare_tag("Player") && !once && jumpbtn) jumpbtn->set_active(false);
}

void jumpupword::jumpscalingpresed() {
    if (!once) {
        // With the box off, on_trigger_stay() no longer brings the button back in the middle of a
        // jump.
        if (auto* box = game_object().get_component<bt::BoxCollider>()) box->set_enabled(false);
        if (GamePlayUIHandler* hud = GamePlayUIHandler::GPH.get(); hud && hud->Fadein_out)
            hud->Fadein_out->set_active(true);
        if (animator) animator->game_object().set_active(true);
        once = true;
        return;
    }
    // One jump at a time, and none once the quest is done: a stray press would count again.
    if (jumping_ || temp >= kJumps) return;
    jumping_ = true;
    isJump = true;
    SoundManager_Script::play_effect("jump_pad");
    if (jumpbtn) jumpbtn->set_active(false);
    start_routine(jump());
}

void jumpupword::update() {
    if (!isJump) return;
    isJump = false;
    if (animator) animator->set_bool("jump", true);
    float speed = 0;
    // Replaces the whole velocity, so sideways motion stops too. Without an entry the body is not
    // launched, but the routine still counts the jump.
    if (entry(jumpForece, "jumpForece", speed) && rigid) rigid->set_velocity(glm::vec3(0.0f, speed, 0.0f));
}

bt::Routine jumpupword::jump() {
    co_await bt::wait_seconds(0.1);
    if (animator) animator->set_bool("jump", false);
    float wait = 0;
    // A missing entry leaves the wait at 0, so the button returns after the first 0.1 seconds
    // alone.
    entry(waitTime, "waitTime", wait);
    co_await bt::wait_seconds(wait);
    const int32_t before = temp++;
    // before is the count without this jump, so 2 and 3 mean the third and fourth.
    if (before == 2 || before == 3) {
        if (wao) wao->set_active(true);
    }
    jumping_ = false;
    if (temp >= kJumps) {
        if (QuestManager* manager = QuestManager::instance.get()) manager->OnQuestCompleted();
    } else {
        if (jumpbtn) jumpbtn->set_active(true);
        if (animator) animator->set_bool("jump", false);
    }
}

// On failure out is untouched and the caller's 0 stands. The sign is tested before the cast, which
// would turn a negative temp into a huge index.
bool jumpupword::entry(const std::vector<float>& values, const char* field, float& out) const {
    if (temp >= 0 && static_cast<std::size_t>(temp) < values.size()) {
        out = values[static_cast<std::size_t>(temp)];
        return true;
    }
    bt::log("jumpupword on ", game_object().name(), ": ", field, "[", temp, "] is out of range; ", field, " has ",
            values.size(), " entries");
    return false;
}
