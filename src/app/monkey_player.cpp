/*
 * Turns random draws into things a player could do and describes each in words. act() is the way
 * in: a full-screen advert takes the turn if one is up, otherwise a weighted kind is picked and
 * carried out through the buttons, the controls or an autopilot, with engine frames stepped so
 * that it takes effect. The draws all go through uniform(), so their number and order decide the
 * run: one draw more or less changes what a seed plays from there on.
 */
#include "app/monkey_player.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/input/taps.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"
#include "frontend/input/button_shortcuts.h"
#include "game/destruction/TaskAutopilot.h"
#include "game/quest/QuestAutopilot.h"
#include "sdk/ads/ads_service.h"
#include "sdk/animal/animal_autopilot.h"

namespace bt {
namespace {

constexpr double kFrame = 1.0 / 60;

std::string path_of(const GameObject& object) { return object.hierarchy_path(); }

std::string figures(float a, float b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", a, b);
    return buf;
}

// Null when the engine has no advert service; the simulator belongs to that service.
ads::SimulatedAdSdk* ad_sdk(Engine& engine) {
    auto* service = engine.service<ads::AdsService>();
    return service ? &service->simulator() : nullptr;
}

}  // namespace

MonkeyPlayer::MonkeyPlayer(Engine& engine, std::mt19937_64& random)
    : engine_(engine), random_(random), controls_(engine) {}

// Both ends can come up, so an index into a list needs size - 1 as hi.
int MonkeyPlayer::uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

float MonkeyPlayer::uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }

// The methods here step the engine only through this one, which keeps tally_.frames in line with
// the time played.
void MonkeyPlayer::frames(int count) {
    for (int i = 0; i < count; ++i) engine_.step(kFrame);
    tally_.frames += count;
}

MonkeyPlayer::Kind MonkeyPlayer::pick_kind() {
    struct Weighted {
        int weight;  // out of the sum of all
        Kind kind;
    };
    // Presses and short waits most, so a run gets through the menus into both game modes;
    // closing the game seldom, or little else would be played between launches.
    static constexpr std::array<Weighted, 11> kinds{{
        {100, Kind::Press},
        {12, Kind::ClickAnywhere},
        {36, Kind::Move},
        {12, Kind::Look},
        {12, Kind::Jump},
        {18, Kind::Bite},
        {9, Kind::Back},
        {9, Kind::Pause},
        {78, Kind::Wait},
        {18, Kind::FollowHints},
        {1, Kind::Close},
    }};
    int total = 0;
    for (const Weighted& k : kinds) total += k.weight;
    // The weights add up to 305, so roll is 0 to 304. A roll of 105 passes Press, leaving 5, which
    // is under 12 and gives ClickAnywhere; only 304 reaches Close.
    int roll = uniform(0, total - 1);
    for (const Weighted& k : kinds) {
        if (roll < k.weight) return k.kind;
        roll -= k.weight;
    }
    // roll is below the total, so the loop has returned by now; this only gives the function a
    // value on every path.
    return Kind::Wait;
}

MonkeyPlayer::Act MonkeyPlayer::act() {
    // While the advert is up no other kind is drawn, and the quit test at the end is skipped.
    if (ads::SimulatedAdSdk* sdk = ad_sdk(engine_); sdk && sdk->screen().full_screen) return advert();
    Act a;
    switch (pick_kind()) {
        case Kind::Press: a = press(); break;
        case Kind::ClickAnywhere: a = click_anywhere(); break;
        case Kind::Move: a = move(); break;
        case Kind::Look: a = look(); break;
        case Kind::Jump:
            controls_.jump();
            frames(1);
            a.what = "jump";
            break;
        case Kind::Bite:
            controls_.attack();
            frames(1);
            a.what = "bite";
            break;
        case Kind::Back:
            if (Device* device = engine_.service<Device>()) device->press_back();
            frames(1);
            a.what = "back key";
            break;
        case Kind::Pause: {
            const bool pressed = frontend::ButtonShortcuts::press(engine_, frontend::Shortcut::Pause);
            frames(1);
            a.what = pressed ? "pause or resume" : "pause key, with nothing to pause";
            break;
        }
        case Kind::Wait: {
            // Mostly a moment, now and then long enough for a panel, a reward or a quest to come.
            const int n = uniform(0, 9) == 0 ? uniform(60, 1200) : uniform(1, 30);
            frames(n);
            a.what = "wait " + std::to_string(n) + " frames";
            break;
        }
        case Kind::FollowHints: a = follow_hints(); break;
        // Returns without a frame or a quit test, since the caller discards the engine next.
        case Kind::Close:
            a.what = "close the game";
            a.relaunch = true;
            return a;
    }
    // Asked after whichever kind was played, as a button press can lead to quitting just as the
    // back key can.
    if (Device* device = engine_.service<Device>(); device && device->quit_requested()) {
        a.what += ", which quit the game";
        a.relaunch = true;
    }
    return a;
}

MonkeyPlayer::Act MonkeyPlayer::press() {
    auto* ui = engine_.service<UiService>();
    const std::vector<UiService::ReachableButton> reachable = ui ? ui->reachable_buttons()
                                                                : std::vector<UiService::ReachableButton>{};
    if (reachable.empty()) {
        frames(1);
        return {"press, with no button to press", false};
    }
    const auto& [button, middle] = reachable[static_cast<std::size_t>(uniform(0, static_cast<int>(reachable.size()) - 1))];
    // The text is built before the click, whose handler may do away with the button.
    std::string what = "press " + path_of(button->game_object()) + " at " + figures(middle.x, middle.y);
    ui->click_at(middle);
    ++tally_.presses;
    frames(1);
    return {std::move(what), false};
}

MonkeyPlayer::Act MonkeyPlayer::click_anywhere() {
    Act a;
    const glm::vec2 size = UiService::current_screen_size();
    // The braces fix the order of the draws, x before y; as function arguments their order would
    // be open and a seed might not replay the same way. The - 1 keeps the point on the screen: a
    // width of 1280 draws x from 0 to 1279.
    const glm::vec2 p{uniform(0.0f, size.x - 1), uniform(0.0f, size.y - 1)};
    a.what = "click at " + figures(p.x, p.y);
    if (auto* ui = engine_.service<UiService>()) {
        if (Button* hit = ui->click_at(p)) {
            a.what += " on " + path_of(hit->game_object());
            ++tally_.presses;
        } else if (GameObject* tapped = tap_screen(p, size)) {
            // Off the buttons the window taps what is drawn there.
            a.what += ", tapping " + path_of(*tapped);
        }
    }
    frames(1);
    return a;
}

MonkeyPlayer::Act MonkeyPlayer::move() {
    frontend::PlayerInput input;
    if (uniform(0, 5) != 0) {  // otherwise: let go of the keys
        input.move = {uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f)};
        // Shortens only what is longer than 1, so a diagonal is no faster than a straight line:
        // (0.9, 0.8), of length 1.2, becomes (0.75, 0.66), while (0.3, 0.4) stays a slow walk.
        if (const float len = glm::length(input.move); len > 1) input.move /= len;
        input.run = uniform(0, 1) == 1;
    }
    // Nothing releases the keys after the frames; the one-in-six draw of empty input does that in
    // a later move.
    controls_.hold(input);
    const int n = uniform(1, 60);
    frames(n);
    return {"hold move " + figures(input.move.x, input.move.y) + (input.run ? " running" : "") + " for " +
                std::to_string(n) + " frames",
            false};
}

MonkeyPlayer::Act MonkeyPlayer::look() {
    const glm::vec2 turn{uniform(-0.5f, 0.5f), uniform(-0.2f, 0.2f)};
    controls_.look(turn);
    frames(1);
    // The turn counts for one frame only; without this zero and the frame after it, it would be
    // left set for the next act.
    controls_.look({0.0f, 0.0f});
    frames(1);
    return {"turn the camera " + figures(turn.x, turn.y), false};
}

MonkeyPlayer::Act MonkeyPlayer::follow_hints() {
    // Drawn before looking for an autopilot, so all three outcomes use up the same single draw.
    const int n = uniform(60, 1200);
    std::string what;
    if (auto* quest = engine_.find_object_of_type<QuestAutopilot>()) {
        quest->play_quest();
        // The frames may end the scene and destroy the autopilot. The Ref then reads empty, where
        // the plain pointer would dangle.
        Ref<QuestAutopilot> pilot(quest);
        frames(n);
        if (pilot) pilot->stop();
        what = "follow the quest's hints";
    } else if (auto* tasks = engine_.find_object_of_type<TaskAutopilot>()) {
        tasks->walk_to_tasks();
        // Held on the dog, not on tasks, because the walker to be stopped afterwards is looked up
        // on the dog.
        Ref<GameObject> dog(&tasks->game_object());
        frames(n);
        if (dog)
            if (auto* walker = dog->get_component<AnimalAutopilot>()) walker->clear_targets();
        what = "follow the level's hints";
    } else {
        frames(n);
        what = "look for hints, with none to follow";
    }
    return {what + " for " + std::to_string(n) + " frames", false};
}

// Call only while a full-screen advert is up, as act() checks; the simulator and full_screen are
// used here without a test.
MonkeyPlayer::Act MonkeyPlayer::advert() {
    ads::SimulatedAdSdk& sdk = *ad_sdk(engine_);
    const std::string format(ads::format_name(sdk.screen().full_screen->format));
    Act a;
    // A quarter of the draws close the advert, a quarter watch it through, and the other half
    // leave it up for 1 to 120 frames.
    switch (uniform(0, 3)) {
        case 0:
            sdk.close_shown();
            ++tally_.adverts_closed;
            a.what = "close the " + format + " advert";
            break;
        case 1:
            sdk.finish_shown();
            ++tally_.adverts_watched;
            a.what = "watch the " + format + " advert to its end";
            break;
        default: {
            const int n = uniform(1, 120);
            a.what = "wait " + std::to_string(n) + " frames under the " + format + " advert";
            frames(n);
            return a;
        }
    }
    // Lets the game react to the closed or finished advert; the waiting case has stepped its own
    // frames and returned.
    frames(1);
    return a;
}

}  // namespace bt
