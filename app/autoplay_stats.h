#pragma once
// What the built-in player keeps of each game, read off the controller
// frame by frame, and the summary lines it prints.
#include <optional>
#include <string>
#include <vector>

#include "core/game_controller.h"

namespace app {

struct GameSummary {
    int score = 0;
    int merges = 0;
    int longestCombo = 0;
    int highestValue = 0;
    int piecesDropped = 0;
    double gameSeconds = 0;
    int deletionsBought = 0;
    int money = 0;  // at the game over, its prize paid
};

class GameTally {
public:
    // Every restart reloads the scene, so a new scene load is a new game.
    void begin(long long sceneLoad, double gameTime);
    bool following(long long sceneLoad) const { return started_ && sceneLoad == sceneLoad_; }
    void observe(const GameControllerClassicMode& gc);
    GameSummary finish(const GameControllerClassicMode& gc, double gameTime) const;

private:
    bool started_ = false;
    long long sceneLoad_ = 0;
    GameSummary s_;
    double startTime_ = 0;
    int lastCombo_ = 0;
    std::optional<int> lastMoney_;
    plat::ObjRef lastWaiting_;
};

std::string summaryLine(int number, const GameSummary& g);
std::string totalsLine(const std::vector<GameSummary>& games);

}  // namespace app
