#pragma once
// The built-in player, for demos, soak tests and balancing. It plays like a
// person: puts a finger down in the field, slides it to a column, holds a
// moment and lets go; it prefers columns where the waiting piece completes a
// group, now and then pays for a deletion or shakes the phone, and restarts
// after every game over. Its choices come from its own seeded generator
// and the game's state, so the same seed plays the same games.
#include <deque>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay_board.h"
#include "app/autoplay_stats.h"
#include "app/options.h"
#include "platform/engine.h"
#include "platform/random.h"

namespace app {

// Where the player's finger and phone go; each back end feeds them its way.
class PlayerHands {
public:
    virtual ~PlayerHands() = default;
    virtual void touch(plat::TouchPhase phase, plat::Vec3 world) = 0;  // at most once per frame
    virtual void shake() = 0;  // jerks the accelerometer on the next frame
};

class Autoplay {
public:
    // games: stop after this many game overs (0: play on for ever); smart:
    // choose each column by playing the launch out on copies of the game.
    Autoplay(unsigned long long seed, int games, bool smart = false);

    // Once per frame, before Engine::frame.
    void step(plat::Engine& engine, PlayerHands& hands);
    // The requested number of games is over (never with games = 0).
    bool done() const { return limit_ > 0 && int(finished_.size()) >= limit_; }
    const std::vector<GameSummary>& finished() const { return finished_; }
    // Where the per-game and totals lines go: standard output, the run's
    // report (logs go to standard error).
    std::function<void(const std::string&)> report = [](const std::string& line) { std::cout << line << std::endl; };

private:
    struct Step {
        double at;                      // autoplay clock, seconds
        std::function<void()> act;
    };
    void follow(plat::Engine& engine, GameControllerClassicMode& gc);
    void decide(GameControllerClassicMode& gc);
    void planLaunch(GameControllerClassicMode& gc);
    const board::Column& simpleChoice(const std::vector<board::Column>& open);
    const board::Column& smartChoice(const std::vector<board::Column>& open);
    void planDeletion(GameControllerClassicMode& gc);
    void planShake();
    void planTap(plat::ObjRef target, double after);
    void planRestart(GameControllerClassicMode& gc);
    void touchAt(double at, plat::TouchPhase phase, plat::Vec3 world);
    void waitForTurn(double seconds);
    float draw01();

    plat::Random rng_;
    int limit_;
    bool smart_;
    plat::Engine* engine_ = nullptr;
    std::vector<GameSummary> finished_;
    GameTally tally_;
    bool gameOverSeen_ = false;
    std::deque<Step> plan_;
    double now_ = 0;           // autoplay clock: real time of the frames
    double busyUntil_ = 0;     // no new decision before this
    PlayerHands* hands_ = nullptr;
};

// The player the options ask for (--autoplay [simple|smart], --games, --seed); none without --autoplay.
std::optional<Autoplay> autoplayFor(const Options& o);
// With --games and no --seconds, the player's last game over ends the run.
bool autoplayEndsRun(const Options& o);

}  // namespace app
