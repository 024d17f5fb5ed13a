#pragma once
// Automatic play in a headless engine on one core: how fast games run
// against the clock, and how even the frames are.
#include <functional>
#include <vector>

#include "platform/engine.h"

namespace bench {

struct PlayResult {
    int games = 0;              // game overs reached
    double gameSeconds = 0;     // game time, all games (scaled, so a pause adds none)
    double wallSeconds = 0;
    std::vector<double> frameCpu;  // CPU seconds of each engine frame, when timed
    bool finished = false;      // every game ended within the cap
};

// `games` seeded games, the built-in player restarting after each. Timing
// each frame costs two system calls a frame, so the speed is taken from a
// run that does not. With `seconds`, play stops after that much game time
// (games 0: whatever the game overs). `watch`, when given, looks at the game
// after every frame.
PlayResult playGames(unsigned long long seed, int games, bool timeFrames, double seconds = 0,
                     const std::function<void(plat::Engine&)>& watch = {});

}  // namespace bench
