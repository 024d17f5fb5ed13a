#pragma once
// The smart player's foresight: what launching the waiting piece into a
// column would bring, found by playing the launch out on a copy of the game.
//
// The copy is a forked child process per column. A second engine in this
// process would start from a fresh scene, with no way to take over the
// running one's bodies and contacts as they stand; a fork copies the whole
// game, physics included, exactly as it stands, plays the turn to its end
// at full speed, reports and vanishes. The children of one decision
// run at once on the machine's cores.
#include <optional>
#include <vector>

#include "app/autoplay_board.h"
#include "platform/engine.h"

namespace app {

struct LaunchOutcome {
    int column = 0;
    bool launched = false;  // the game took the launch
    int scoreGain = 0;
    int merges = 0;       // combo steps the turn made
    int pieces = 0;       // field pieces once the turn has ended
    int blockedHeads = 0; // column heads no longer free
    int nextGroup = 0;    // the largest group the next waiting piece could then complete
    bool gameOver = false;
};

// One outcome per column that played out (a copy that fails or hangs is left out).
std::vector<LaunchOutcome> lookAhead(plat::Engine& engine, const std::vector<board::Column>& columns);

// How good an outcome is for the player: higher is better.
double worth(const LaunchOutcome& o);

}  // namespace app
