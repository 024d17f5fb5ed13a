/*
 * Gathers one game's figures by comparing the controller with what was seen on the frame before,
 * and formats them as report lines. begin clears everything for a new scene, observe runs every
 * frame while the game lasts, and finish returns a copy completed with the end values. The last*
 * fields carry the previous frame's state, so the counts depend on regular calls to observe.
 */
#include "app/autoplay_stats.h"

#include <algorithm>
#include <cstdio>

#include "core/scene_access.h"
#include "platform/scene/game_object.h"

namespace app {

void GameTally::begin(long long sceneLoad, double gameTime) {
    started_ = true;
    sceneLoad_ = sceneLoad;
    s_ = {};
    startTime_ = gameTime;
    lastCombo_ = 0;
    // Forgotten so that the first frame of a new game is not compared with the last money of the
    // old one.
    lastMoney_.reset();
    lastWaiting_.reset();
}

// A combo going from 2 to 4 adds 2 merges, and its fall back to 0 adds none.
void GameTally::observe(const GameControllerClassicMode& gc) {
    // The combo grows by one per merge and drops to 0 at the next launch.
    if (gc.combo > lastCombo_) s_.merges += gc.combo - lastCombo_;
    lastCombo_ = gc.combo;
    s_.longestCombo = std::max(s_.longestCombo, gc.combo);
    // A waiting piece that is replaced and now stands in the field was dropped.
    plat::GameObject* was = lastWaiting_.get();
    // A piece destroyed since the last frame gives null here and is not counted.
    if (was && !(gc.novoLosango == lastWaiting_) && was->parent() == gc.pecas) ++s_.piecesDropped;
    lastWaiting_ = gc.novoLosango;
    // Money goes down during play only to pay for a deletion.
    const bool playing = gc.EstadoAtual == Estado::Jogando || gc.EstadoAtual == Estado::Caindo ||
                         gc.EstadoAtual == Estado::UnindoCombinacoes;
    const std::optional<int> money = jogo::parseInt32(jogo::texto(gc.dinheiroTela));
    if (playing && money && lastMoney_ && *money < *lastMoney_) ++s_.deletionsBought;
    // Updated outside play too, so a change made there is not taken for a deletion once play
    // resumes. An unreadable text keeps the last known amount.
    if (money) lastMoney_ = money;
    if (plat::GameObject* field = gc.pecas.get())
        for (plat::ObjRef p : field->children())
            s_.highestValue = std::max(s_.highestValue, GameControllerClassicMode::ValorDe(p));
}

// Score and money are read only now, the money from the saved value and not the display; follow
// therefore waits for the prize before calling this.
GameSummary GameTally::finish(const GameControllerClassicMode& gc, double gameTime) const {
    GameSummary g = s_;
    g.score = gc.pontuacao;
    g.money = gc.engine().prefs().getInt("Dinheiro");
    g.gameSeconds = gameTime - startTime_;
    return g;
}

// snprintf cuts the line at 199 characters instead of running past the buffer.
std::string summaryLine(int number, const GameSummary& g) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "game %d: score %d, merges %d, longest combo %d, highest value %d, pieces dropped %d, "
                  "game seconds %.1f, deletions bought %d, money %d",
                  number, g.score, g.merges, g.longestCombo, g.highestValue, g.piecesDropped, g.gameSeconds,
                  g.deletionsBought, g.money);
    return line;
}

// Counts and times are summed, while combo and value keep the maximum: combos of 4 and 7 give 7.
// Deletions and money are left out, and an empty list gives zeros.
std::string totalsLine(const std::vector<GameSummary>& games) {
    GameSummary t;
    for (const GameSummary& g : games) {
        t.score += g.score;
        t.merges += g.merges;
        t.longestCombo = std::max(t.longestCombo, g.longestCombo);
        t.highestValue = std::max(t.highestValue, g.highestValue);
        t.piecesDropped += g.piecesDropped;
        t.gameSeconds += g.gameSeconds;
    }
    char line[220];
    std::snprintf(line, sizeof line,
                  "totals: %zu games, score %d, merges %d, longest combo %d, highest value %d, pieces dropped %d, "
                  "game seconds %.1f",
                  games.size(), t.score, t.merges, t.longestCombo, t.highestValue, t.piecesDropped, t.gameSeconds);
    return line;
}

}  // namespace app
