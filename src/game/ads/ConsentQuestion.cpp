/*
 * Keeps the player's advert choice in the settings store and reads it afresh on each query, so the
 * component holds no copy that could go stale. At start the panel opens only while no valid answer
 * is stored; the menu button opens it regardless. Both answer buttons end in answer(), which
 * stores the value, hides the panel and restarts the ads facade when the consent changes.
 */
#include "game/ads/ConsentQuestion.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "game/ads/KivAdsManager.h"
#include "game/core/SoundManager_Script.h"

BT_REFLECT(ConsentQuestion) {
    t.field("questionPanel", &ConsentQuestion::questionPanel)
        .field("choiceText", &ConsentQuestion::choiceText)
        .op("openQuestion", &ConsentQuestion::openQuestion)
        .op("acceptPersonalised", &ConsentQuestion::acceptPersonalised)
        .op("declinePersonalised", &ConsentQuestion::declinePersonalised);
}

namespace {

// The default 0 for a missing key matches neither answer, so a first start counts as unanswered.
int32_t stored_answer() { return bt::Engine::get().store().get_int("ConsentValue", 0); }

}  // namespace

bool ConsentQuestion::personalised() { return stored_answer() == kPersonalised; }

// A stored value other than 1 or 2 also counts as unanswered and makes start() ask again.
bool ConsentQuestion::answered() {
    const int32_t value = stored_answer();
    return value == kPersonalised || value == kNotPersonalised;
}

void ConsentQuestion::start() {
    if (answered()) return;
    show_choice();
    if (questionPanel) questionPanel->set_active(true);
}

void ConsentQuestion::openQuestion() {
    SoundManager_Script::click();
    // Refreshed before the panel shows, because answer() leaves the text as it was.
    show_choice();
    if (questionPanel) questionPanel->set_active(true);
}

void ConsentQuestion::acceptPersonalised() { answer(kPersonalised); }

void ConsentQuestion::declinePersonalised() { answer(kNotPersonalised); }

void ConsentQuestion::answer(int32_t value) {
    SoundManager_Script::click();
    bt::Engine::get().store().set_int("ConsentValue", value);
    if (questionPanel) questionPanel->set_active(false);
    // While m_consent is still its initial false, a "no" matches it and causes no restart; a "yes"
    // does.
    const bool yes = value == kPersonalised;
    bt::log("ConsentQuestion: personalised adverts ", yes ? "allowed" : "declined");
    // The SDK takes the consent when it starts; starting it again with the new answer makes
    // every request from now on carry it (the adverts it holds are loaded again with it).
    if (KivAdsManager::m_consent != yes) KivAdsManager::InitializeAds(yes, nullptr);
}

void ConsentQuestion::show_choice() {
    if (!choiceText) return;
    if (!answered()) choiceText->text = "";
    else choiceText->text = personalised() ? "Your choice now: personalised adverts" : "Your choice now: adverts not personalised";
}
