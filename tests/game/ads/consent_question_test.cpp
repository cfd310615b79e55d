// The consent question: asked at a start while unanswered, the answer stored as "ConsentValue"
// and handed to the ads facade at once, so the adverts' consent follows every change.
#include "game/ads/ConsentQuestion.h"

#include "engine/core/engine.h"
#include "engine/store/settings_store.h"
#include "fake_ad_manager.h"

namespace {

using ads_test::AdsTest;

class ConsentQuestionTest : public AdsTest {
protected:
    bt::Engine engine;
    // The engine owns the objects; these point at the newest set make() built and stay null until
    // it has run.
    bt::GameObject* panel = nullptr;
    bt::Text* choice = nullptr;

    // Adds a new hidden panel, label and question to the same engine on each call. The question
    // gets both fields after add_component but before the one frame that is run, so the panel can
    // only come up during that frame.
    ConsentQuestion& make() {
        panel = &engine.create_object("Consent Panel");
        panel->set_active(false);
        choice = &engine.create_object("Choice").add_component<bt::Text>();
        auto& q = engine.create_object("ConsentQuestion").add_component<ConsentQuestion>();
        q.questionPanel = panel;
        q.choiceText = choice;
        engine.run_frames(1);
        return q;
    }
    // Gives 0 both for an absent value and for a stored 0, so only the answers 1 and 2 can be told
    // by it.
    int stored() { return engine.store().get_int("ConsentValue", 0); }
};

TEST_F(ConsentQuestionTest, AskedAtTheStartOnlyWhileUnanswered) {
    struct Case {
        const char* name;
        int stored;  // -1: absent
        bool asked;
    } cases[] = {
        {"first start", -1, true}, {"said yes", 2, false}, {"said no thanks", 1, false},
        {"0 is no answer", 0, true}, {"nor is 5", 5, true},
    };
    for (const Case& c : cases) {  // the absent value first, before any is stored
        SCOPED_TRACE(c.name);
        if (c.stored >= 0) engine.store().set_int("ConsentValue", c.stored);
        make();
        EXPECT_EQ(panel->active_self(), c.asked);
    }
}

TEST_F(ConsentQuestionTest, YesIsStoredAndPassedToTheAdvertsAtOnce) {
    register_fake();
    ConsentQuestion& q = make();
    ASSERT_TRUE(panel->active_self());
    EXPECT_EQ(choice->text, "") << "nothing chosen yet";
    q.acceptPersonalised();
    EXPECT_EQ(stored(), 2);
    EXPECT_FALSE(panel->active_self());
    EXPECT_EQ(fake.calls, std::vector<std::string>{"initializeAds true"});
    EXPECT_TRUE(KivAdsManager::m_consent);
    EXPECT_TRUE(ConsentQuestion::personalised());

    q.openQuestion();
    EXPECT_TRUE(panel->active_self());
    EXPECT_EQ(choice->text, "Your choice now: personalised adverts");
    q.declinePersonalised();
    EXPECT_EQ(stored(), 1);
    EXPECT_FALSE(KivAdsManager::m_consent);
    // Whole lists are compared, so each change of answer must reach the adverts exactly once and
    // in order: true for the 2, then false for the 1.
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"initializeAds true", "initializeAds false"}));
    q.openQuestion();
    EXPECT_EQ(choice->text, "Your choice now: adverts not personalised");
}

TEST_F(ConsentQuestionTest, AnAnswerThatChangesNothingDoesNotRestartTheAdverts) {
    // With the fake registered, an empty call list proves that nothing was forwarded, not that
    // there was nobody to receive it.
    register_fake();
    ConsentQuestion& q = make();
    q.declinePersonalised();  // unanswered already meant not personalised
    EXPECT_EQ(stored(), 1);
    EXPECT_FALSE(panel->active_self());
    EXPECT_TRUE(fake.calls.empty());
    q.openQuestion();
    // Repeats the stored 1, whereas the first refusal went from no value to 1; neither moves the
    // consent away from false.
    q.declinePersonalised();
    EXPECT_TRUE(fake.calls.empty());
    EXPECT_TRUE(ConsentQuestion::answered());
    EXPECT_FALSE(ConsentQuestion::personalised());
}

}  // namespace
