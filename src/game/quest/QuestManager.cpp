// The quest chain: the stored position, the mode-3 quest levels' scene groups, starting,
// completing and failing quests, the gold reward and the quest design events.
#include "game/core/SoundManager_Script.h"
#include "game/quest/QuestManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/store/settings_store.h"
#include "engine/ui/text.h"
#include "game/ads/CustomAnalytics.h"
#include "game/core/GameEvents.h"
#include "game/core/clamped_sum.h"
#include "game/menu/Menus_Script_Handler.h"
#include "game/quest/GamePlayUIHandler.h"

namespace {
// Levels 19 to 22 share scene group 0; level 23 uses group 1.
constexpr int32_t kFirstQuestLevel = 19;
constexpr int32_t kPlacementLevel = 22;  // the dog starts this quest level at playerstartPosition
constexpr int32_t kLastQuestLevel = 23;  // has its own scene group and no quest info panel
constexpr float kPlacementDelay = 0.3f;
constexpr float kObjectiveSeconds = 4.0f;
constexpr float kFadeShownAfter = 1.5f;
constexpr float kFadeShownFor = 3.5f;
constexpr float kPlacementWinDelay = 3.2f;
constexpr int32_t kNextQuestMinSeconds = 15;
constexpr int32_t kNextQuestMaxSeconds = 19;

bt::SettingsStore& store() { return bt::Engine::get().store(); }

int32_t stored_position() { return store().get_int("QuestCompleted", 0); }

void show(const bt::Ref<bt::GameObject>& object, bool on) {
    if (object) object->set_active(on);
}

void show_number(const bt::Ref<bt::Text>& text, int32_t value) {
    if (text) text->text = std::to_string(value);
}

// A stored value plus `add`, held inside 32 bits (a value the player edited may sit at the edge).
int32_t stored_plus(const char* key, int32_t value, int64_t add) {
    // Summed in 64 bits so the addition cannot overflow before it is clamped: 2147483000 + 2000 is
    // 2147485000, past the 32-bit limit of 2147483647. A log line is written only when clamping
    // changed the result.
    const int64_t sum = int64_t{value} + add;
    const int32_t held = clamped_sum(sum);
    if (held != sum) bt::log("QuestManager: \"", key, "\" ", value, " + ", add, " does not fit; kept at ", held);
    return held;
}

// The gold display: the text on child 0 of the HUD's Gold_stars_UI.
void show_gold(int32_t gold) {
    GamePlayUIHandler* hud = GamePlayUIHandler::GPH.get();
    if (!hud || !hud->Gold_stars_UI) return;
    if (bt::GameObject* first = hud->Gold_stars_UI->child(0))
        if (bt::Text* text = first->get_component<bt::Text>()) text->text = std::to_string(gold);
}

// Takes the stored position, not currentQuestID, which create_quest() wraps to the length of the
// chain.
bool is_quest_level(int32_t q) { return Menus_Script_Handler::ismode3 && q >= kFirstQuestLevel && q <= kLastQuestLevel; }
}  // namespace

BT_REFLECT(QuestManager) {
    using Q = QuestManager;
    t.static_field("instance", &Q::instance)
        .field("quests", &Q::quests)
        .field("player", &Q::player)
        .field("Enemy_info", &Q::Enemy_info)
        .field("currentQuest", &Q::currentQuest)
        .field("currentQuestID", &Q::currentQuestID)
        .field("objectstoactive", &Q::objectstoactive)
        .field("playerstartPosition", &Q::playerstartPosition)
        .field("temp", &Q::temp)
        .op("OnQuestCompleted", &Q::OnQuestCompleted)
        .op("Failed", &Q::Failed);
}

int32_t QuestManager::template_for(int64_t q) const {
    // The second "+ n) % n" lifts a negative remainder into range. With 5 templates, q = 7 gives 8
    // % 5 = 3, and q = -3 gives -2, then 3. The 64-bit parameter keeps q + 1 from overflowing at
    // the largest stored value.
    const auto n = static_cast<int64_t>(quests.size());
    if (n == 0) return -1;
    return static_cast<int32_t>(((q + 1) % n + n) % n);
}

// --------------------------------------------------------------- enabling

void QuestManager::on_enable() {
    temp = store().get_int("GoldCollected", 0);
    show_gold(temp);
    // Set before start_next_quest(), so whatever the new quest wakes can already reach the
    // manager.
    instance = bt::Ref<QuestManager>(this);

    const int32_t q = stored_position();
    if (Menus_Script_Handler::ismode3) {
        if (q == kPlacementLevel) start_routine(placement());
        if (q >= kFirstQuestLevel && q <= kPlacementLevel) show_group(0, q);
        else if (q == kLastQuestLevel) show_group(1, q);
    }
    // Holds the raw stored position for now, which is what the HUD texts below show;
    // create_quest() then replaces it with a template index. With 5 templates and position 7 the
    // HUD reads 7 and the quest that runs is 3.
    currentQuestID = q;
    // -1 still names quest 0; below that the plain remainder would be negative.
    if (q < -1)
        bt::log("QuestManager: stored \"QuestCompleted\" ", q, " is negative; the chain runs quest ", template_for(q),
                " of ", quests.size());
    if (GamePlayUIHandler* hud = GamePlayUIHandler::GPH.get()) {
        show_number(hud->LevelnoText, currentQuestID);
        show_number(hud->QuestnoText, currentQuestID);
    }
    start_next_quest();
}

void QuestManager::show_group(std::size_t index, int32_t q) {
    // Every group is hidden first, so a missing or empty entry leaves none showing and only the
    // log tells why.
    for (const auto& group : objectstoactive) show(group, false);
    if (index < objectstoactive.size() && objectstoactive[index]) {
        objectstoactive[index]->set_active(true);
        return;
    }
    bt::log("QuestManager: quest level ", q, " needs scene group ", index, " of objectstoactive, which holds ",
            objectstoactive.size(), index < objectstoactive.size() ? " (that entry is empty)" : "");
}

bt::Routine QuestManager::placement() {
    // The references are tested after the wait, since either object may have gone in the meantime.
    co_await bt::wait_seconds(kPlacementDelay);
    if (player && playerstartPosition)
        player->transform().set_position_and_rotation(playerstartPosition->transform().position(),
                                                      playerstartPosition->transform().rotation());
}

// --------------------------------------------------------------- starting a quest

bool QuestManager::create_quest() {
    if (currentQuest) {
        // Never two quests at once: the one still running would keep counting reports.
        bt::log("QuestManager: quest ", currentQuestID, " was still running when the next one started; it is ended");
        bt::destroy(*currentQuest);
        currentQuest.reset();
    }
    // Each call steps the ID on by one, even if the entry found proves empty. Since the ID is
    // itself a wrapped position, the chain stays in step with the stored one: with 5 templates, ID
    // 3 leads to 4, just as stored position 8 does after a reload.
    const int32_t id = template_for(currentQuestID);
    if (id < 0) {
        bt::log("QuestManager: the quest chain is empty; no quest runs");
        return false;
    }
    currentQuestID = id;
    Quest* pattern = quests[static_cast<std::size_t>(id)].get();
    if (!pattern) {
        bt::log("QuestManager: quest ", id, " of the chain is not set; no quest runs");
        return false;
    }
    // The copy is activated before currentQuest is assigned, so code that runs inside set_active()
    // still finds currentQuest empty.
    bt::GameObject& copy = bt::Engine::get().instantiate(pattern->game_object());
    copy.set_active(true);  // templates are kept hidden; the copy sets itself up as it is shown
    currentQuest = bt::Ref<Quest>(copy.get_component<Quest>());
    if (GamePlayUIHandler* hud = GamePlayUIHandler::GPH.get(); hud && hud->ObjectiveText && currentQuest)
        hud->ObjectiveText->text = currentQuest->objectiveText;
    CustomAnalytics::logDesignEvent("Quest_Started_" + std::to_string(currentQuestID));
    SoundManager_Script::play_effect("quest_start");
    GameEvents::tell(GameEvents::QuestStarted{currentQuestID, currentQuest ? currentQuest->objectiveText : std::string()});
    return true;
}

void QuestManager::start_next_quest() {
    // Without a quest neither routine starts, so no objective or fade appears for nothing.
    if (!create_quest()) return;
    start_routine(objective_routine());
    start_routine(fade_routine());
}

bt::Routine QuestManager::objective_routine() {
    if (GamePlayUIHandler* hud = GamePlayUIHandler::GPH.get()) show(hud->Objective_text_Obj, true);
    co_await bt::wait_seconds(kObjectiveSeconds);
    // The HUD is looked up again after the wait instead of being kept across it, as it may be gone
    // by then.
    if (GamePlayUIHandler* hud = GamePlayUIHandler::GPH.get()) {
        show(hud->Objective_text_Obj, false);
        show(hud->Questinfo, stored_position() != kLastQuestLevel);
    }
}

bt::Routine QuestManager::fade_routine() {
    // The fade object shows from 1.5 s to 5 s after the start, so it goes one second after the
    // objective text.
    co_await bt::wait_seconds(kFadeShownAfter);
    if (GamePlayUIHandler* hud = GamePlayUIHandler::GPH.get()) show(hud->Fadein_out, true);
    co_await bt::wait_seconds(kFadeShownFor);
    if (GamePlayUIHandler* hud = GamePlayUIHandler::GPH.get()) show(hud->Fadein_out, false);
}

// --------------------------------------------------------------- completion

void QuestManager::OnQuestCompleted() {
    if (!currentQuest) {
        // Between two quests, after a failure or behind nothing: there is no quest to complete.
        bt::log("QuestManager: no quest is running; the completion is dropped");
        return;
    }
    // The gold is paid only while the stored "Rewardsilver" is 0. The sum starts from the stored
    // balance, not from `temp`, so gold earned or spent elsewhere since the last display is kept.
    if (store().get_int("Rewardsilver", 0) == 0) {
        temp = stored_plus("GoldCollected", store().get_int("GoldCollected", 0), kQuestGold);
        store().set_int("GoldCollected", temp);
        show_gold(temp);
    }
    // Emptying currentQuest here makes a second completion stop at the check above, so one quest
    // cannot pay twice, even during the wait before the next one.
    bt::destroy(*currentQuest);
    currentQuest.reset();

    // Read before report_completion() raises it, so the branch goes by the level just finished.
    const int32_t q = stored_position();
    if (is_quest_level(q)) {
        if (q == kPlacementLevel) start_routine(win_after(kPlacementWinDelay));
        else win();
        return;
    }
    if (GamePlayUIHandler* hud = GamePlayUIHandler::GPH.get()) start_routine(hud->delay_questCompleted());
    move_on();
}

// Must run before create_quest(), which moves currentQuestID on: the texts and events here name
// the finished quest. The stored position is raised last, so listeners to QuestEnded still read
// the old one.
void QuestManager::report_completion() {
    if (GamePlayUIHandler* hud = GamePlayUIHandler::GPH.get()) {
        show_number(hud->LevelnoText, currentQuestID);
        show_number(hud->QuestnoText, currentQuestID);
    }
    CustomAnalytics::logDesignEvent("Quest_Completed_" + std::to_string(currentQuestID));
    SoundManager_Script::play_effect("quest_done");
    GameEvents::tell(GameEvents::QuestEnded{currentQuestID, true});
    store().set_int("QuestCompleted", stored_plus("QuestCompleted", stored_position(), 1));
}

void QuestManager::move_on() {
    report_completion();
    // The + 1 lets the longest wait, 19 s, be drawn as well.
    const int32_t seconds = bt::Random::range(kNextQuestMinSeconds, kNextQuestMaxSeconds + 1);
    start_routine(next_quest_after(seconds));
}

bt::Routine QuestManager::next_quest_after(int seconds) {
    // Waits in real time, so a slowed or stopped game does not hold the chain up. No quest runs
    // meanwhile, and completions or failures reported then are dropped.
    co_await bt::wait_real_seconds(seconds);
    start_next_quest();
}

bt::Routine QuestManager::win_after(float seconds) {
    co_await bt::wait_seconds(seconds);
    win();
}

void QuestManager::win() {
    // setValue() runs while the stored position and currentQuestID still belong to the level just
    // won.
    if (GamePlayUIHandler* hud = GamePlayUIHandler::GPH.get()) hud->setValue();
    direct_start();
}

// The quest level's win: the next quest runs at once behind the win panel, its objective kept shown.
void QuestManager::direct_start() {
    // The position is already raised when Questinfo is decided below: winning level 22 stores 23,
    // so the panel hides. Scene groups are not switched here; show_group() is called only from
    // on_enable().
    report_completion();
    if (!create_quest()) return;
    if (GamePlayUIHandler* hud = GamePlayUIHandler::GPH.get()) {
        show(hud->Objective_text_Obj, true);
        show(hud->Questinfo, stored_position() != kLastQuestLevel);
    }
}

// --------------------------------------------------------------- failure

void QuestManager::Failed() {
    if (!currentQuest) {
        bt::log("QuestManager: no quest is running; nothing to fail");
        return;
    }
    // A failure pays nothing, starts no next quest and leaves the stored position alone, so the
    // same quest runs again the next time the manager is enabled.
    bt::destroy(*currentQuest);
    currentQuest.reset();
    CustomAnalytics::logDesignEvent("Quest_Failed_" + std::to_string(currentQuestID));
    GameEvents::tell(GameEvents::QuestEnded{currentQuestID, false});
}
