// MonkeyPlayer: a random player. Each act() picks one thing a player could do right now and
// does it, then lets the frames it takes pass:
//   - press a button that is shown and clickable, by a click at its middle that the UI's own
//     hit testing sends to it (a dialog over it, and the button is not offered), or a click
//     at a random point of the screen (off the buttons it taps the 3D object drawn there);
//   - hold a move (turn, walk, run), turn the camera, jump, bite, the back key;
//   - pause or resume (the pause shortcut's buttons), let time pass;
//   - follow the game's hints for a while (the scene's pilot walks the dog, as a player who
//     knows the way would);
//   - quit through the menu, or close the game at any point: the caller relaunches it.
// While a full-screen advert is up the game under it hears nothing, as in the window: the
// player closes it, watches it to its end, or waits.
//
// The choice comes from the caller's random source only, so the same seed plays the same
// actions (the game's own random source is seeded alike by the caller).
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "app/animal_player_controls.h"

namespace bt {

class Engine;

class MonkeyPlayer {
public:
    MonkeyPlayer(Engine& engine, std::mt19937_64& random);

    struct Act {
        std::string what;           // the action, in words, with its figures
        bool relaunch = false;      // the player closed the game: start it again
    };
    Act act();

    // What the run did, for the closing line.
    struct Tally {
        int64_t presses = 0;
        int64_t frames = 0;
        int64_t adverts_closed = 0;
        int64_t adverts_watched = 0;
    };
    const Tally& tally() const { return tally_; }

private:
    enum class Kind { Press, ClickAnywhere, Move, Look, Jump, Bite, Back, Pause, Wait, FollowHints, Close };

    Kind pick_kind();
    Act press();
    Act click_anywhere();
    Act move();
    Act look();
    Act follow_hints();
    Act advert();
    void frames(int count);
    int uniform(int lo, int hi);   // lo..hi inclusive
    float uniform(float lo, float hi);

    Engine& engine_;
    std::mt19937_64& random_;
    AnimalPlayerControls controls_;
    Tally tally_;
};

}  // namespace bt
