// The player puts the window away (focus lost, minimised, the app sent to the background) in
// the middle of a quest: the quest pauses behind its panel and the sound is suspended; on the
// return the sound comes back and the panel still waits for the player.
#include <gtest/gtest.h>

#include "engine/audio/audio_service.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/device/device.h"
#include "window_fixture.h"

namespace bt::test {
namespace {

// Drives the game through window and app events and checks three things after each: the device's
// focus flag, the suspended state of the null audio backend, and the pause panel. Events are
// queued with push and show their effect once a frame has run, so expectations follow a frame
// call. The quest tests first load scene 1 and run past its loading overlay, while the menu test
// loads scene 0, where losing focus silences the sound without stopping time.
struct Leaving {
    const char* what;
    Uint32 away_type, back_type;   // the SDL event types
    Uint8 away_event, back_event;  // for SDL_WINDOWEVENT, which window event
};

// The window fields are filled in only for SDL_WINDOWEVENT. App-wide events such as
// SDL_APP_WILLENTERBACKGROUND name no window, so for them both other arguments are ignored.
SDL_Event event_of(Uint32 type, Uint8 window_event, Uint32 window_id) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_WINDOWEVENT) {
        e.window.windowID = window_id;
        e.window.event = window_event;
    }
    return e;
}

struct PutAwayTest : WindowFixture {
    GameObject* paused_panel() { return engine->find_path("/Dialogs/Paused_Panel"); }
    // Reloading the scene gives each caller a hidden panel, even when an earlier pass left it
    // showing. The 20 frames of 0.25 make 5 seconds of game time.
    void into_a_quest() {
        engine->store().set_int("QuestCompleted", 0);
        engine->load_scene_now(1);
        for (int i = 0; i < 20; ++i) ASSERT_TRUE(game->frame(0.25));  // past the loading overlay
        ASSERT_NE(paused_panel(), nullptr);
        ASSERT_FALSE(paused_panel()->active_in_hierarchy());
    }
    // Dereferences without a check, so the audio service must be running on its null backend.
    NullAudioBackend& sound() { return *engine->service<AudioService>()->null_backend(); }
};

TEST_F(PutAwayTest, EachWayOfLeavingPausesTheQuestAndTheReturnLeavesThePanelUp) {
    const Leaving ways[] = {
        {"focus", SDL_WINDOWEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
        {"minimise", SDL_WINDOWEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
        {"background", SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND, 0, 0},
    };
    Device& device = *engine->service<Device>();
    for (const Leaving& way : ways) {
        SCOPED_TRACE(way.what);
        into_a_quest();
        // Also proves that the previous pass's return event fully cleared its reason for being
        // away.
        ASSERT_TRUE(device.focused());
        ASSERT_FALSE(sound().suspended());

        push(event_of(way.away_type, way.away_event, game->window().id()));
        ASSERT_TRUE(frame());
        EXPECT_FALSE(device.focused());
        EXPECT_TRUE(sound().suspended());
        EXPECT_TRUE(paused_panel()->active_in_hierarchy()) << "paused as its pause button does";

        push(event_of(way.back_type, way.back_event, game->window().id()));
        // Runs well beyond the return, so a quest that resumed by itself a few frames late would
        // be caught.
        for (int i = 0; i < 30; ++i) ASSERT_TRUE(frame());
        EXPECT_TRUE(device.focused());
        EXPECT_FALSE(sound().suspended());
        EXPECT_TRUE(paused_panel()->active_in_hierarchy()) << "the panel waits for the player";
        EXPECT_LT(engine->time().time_scale(), 0.01);
    }
}

TEST_F(PutAwayTest, BackOnlyWhenEveryReasonToBeAwayHasGone) {
    into_a_quest();
    Device& device = *engine->service<Device>();
    const Uint32 id = game->window().id();
    push(event_of(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, id));
    // Both events are queued before a single frame, yet the loss count must rise only to 1.
    push(event_of(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, id));
    ASSERT_TRUE(frame());
    EXPECT_EQ(device.focus_losses(), 1) << "two reports of one leaving";
    // Restoring clears the minimised reason alone; the lost keyboard focus still holds the device
    // away.
    push(event_of(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, id));
    ASSERT_TRUE(frame());
    EXPECT_FALSE(device.focused()) << "restored but another window has the keyboard";
    EXPECT_TRUE(sound().suspended());
    // Another window's events are not this one's.
    push(event_of(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, id + 1000));
    ASSERT_TRUE(frame());
    EXPECT_FALSE(device.focused());
    // The same event as before, now with this window's own id, removes the last reason.
    push(event_of(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, id));
    ASSERT_TRUE(frame());
    EXPECT_TRUE(device.focused());
    EXPECT_FALSE(sound().suspended());
    EXPECT_TRUE(paused_panel()->active_in_hierarchy());
}

TEST_F(PutAwayTest, InTheMenuOnlyTheSoundHolds) {
    engine->load_scene_now(0);
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(game->frame(0.25));
    push(event_of(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, game->window().id()));
    ASSERT_TRUE(frame());
    EXPECT_TRUE(sound().suspended());
    EXPECT_TRUE(engine->find_path("/Canvas/Main Menu")->active_in_hierarchy());
    // Exactly 1.0, unlike the near-zero scale of a paused quest: the menu keeps running.
    EXPECT_DOUBLE_EQ(engine->time().time_scale(), 1.0);
    push(event_of(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, game->window().id()));
    ASSERT_TRUE(frame());
    EXPECT_FALSE(sound().suspended());
}

}  // namespace
}  // namespace bt::test
