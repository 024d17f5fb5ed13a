/*
 * Plays the game by itself through plan_, a queue of timed steps. Once a frame, step lets follow
 * keep the tally and close a finished game, runs at most one due step, and calls decide only when
 * the queue is empty and the pause in busyUntil_ is over. decide picks an action, and the plan
 * methods append its touches or shake and a closing wait. Steps read now_, engine_ and hands_ when
 * they run, so step refreshes those first.
 */
#include "app/autoplay.h"

#include <algorithm>

#include "app/autoplay_board.h"
#include "app/look_ahead.h"
#include "core/scene_access.h"
#include "platform/physics/physics_components.h"
#include "scene/scene_builder.h"

namespace app {
namespace {

using plat::TouchPhase;
using plat::Vec3;

constexpr double kMoveGap = 0.025;      // seconds between finger moves
constexpr double kTapLength = 0.05;     // press to release of a tap
constexpr double kAfterTurn = 0.4;      // pause before judging a refused release
constexpr double kRestartDelay = 3.0;   // let the game-over count-up play
constexpr float kBestColumnOdds = 0.85f;
constexpr float kDeleteOdds = 0.2f;
constexpr float kIdleShakeOdds = 0.04f;
constexpr int kCrowded = 13;

Vec3 mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
// Quick at first, slow near the end: half the time covers 0.75 of the way.
float easeOut(float t) { return 1 - (1 - t) * (1 - t); }

}  // namespace

Autoplay::Autoplay(unsigned long long seed, int games, bool smart)
    : rng_(seed ^ 0x5eed0fa11ull), limit_(games), smart_(smart) {}

float Autoplay::draw01() { return float(rng_.range(0, 10000)) / 10000.f; }

void Autoplay::step(plat::Engine& engine, PlayerHands& hands) {
    hands_ = &hands;
    engine_ = &engine;
    now_ = engine.time().realTime;
    GameControllerClassicMode* gc = conteudo::controlador(engine.scene());
    if (!gc || done()) return;
    follow(engine, *gc);
    // One step per frame, because PlayerHands::touch allows one touch a frame; steps due together
    // run in queue order on successive frames.
    if (!plan_.empty() && plan_.front().at <= now_) {
        Step s = std::move(plan_.front());
        // Off the queue before it runs: a step may append to plan_, and planTap and waitForTurn
        // look at its last entry.
        plan_.pop_front();
        s.act();
    }
    if (plan_.empty() && now_ >= busyUntil_ && !done()) decide(*gc);
}

void Autoplay::follow(plat::Engine& engine, GameControllerClassicMode& gc) {
    if (!tally_.following(engine.reloadCount())) {
        tally_.begin(engine.reloadCount(), engine.time().gameTime);
        gameOverSeen_ = false;
        // Steps planned for the old scene must not touch the new one.
        plan_.clear();
        busyUntil_ = now_ + 0.5;
    }
    tally_.observe(gc);
    // The game is over once its prize is paid (dinheiroAlvoFimDeJogo set), so the money counts it.
    const bool prizePaid = gc.dinheiroAlvoFimDeJogo > 0 || gc.pontuacao == 0;
    if (gc.EstadoAtual != Estado::FimDeJogo || gameOverSeen_ || !prizePaid) return;
    // Keeps later frames from counting the same game again, and lets decide plan the restart.
    gameOverSeen_ = true;
    finished_.push_back(tally_.finish(gc, engine.time().gameTime));
    report(summaryLine(int(finished_.size()), finished_.back()));
    if (done()) report(totalsLine(finished_));
    plan_.clear();
    busyUntil_ = now_ + kRestartDelay;
}

// Returns without a plan when there is nothing to do yet, and is asked again next frame. draw01
// runs only in the branches reached, so reordering these tests changes the random sequence and
// with it the games a seed plays.
void Autoplay::decide(GameControllerClassicMode& gc) {
    if (gc.EstadoAtual == Estado::FimDeJogo && gameOverSeen_) return planRestart(gc);
    if (gc.EstadoAtual != Estado::Jogando || !gc.novoLosango) return;
    const plat::Animator* waiting = jogo::animador(gc.novoLosango);
    if (waiting && waiting->speed == 0) return;  // not released yet
    if (board::showing(gc.shakeTela)) return planShake();
    if (board::fieldPieces(gc) >= kCrowded && board::canAffordDeletion(gc) && draw01() < kDeleteOdds)
        return planDeletion(gc);
    if (draw01() < kIdleShakeOdds) return planShake();
    planLaunch(gc);
}

void Autoplay::planLaunch(GameControllerClassicMode& gc) {
    std::vector<board::Column> open = board::openColumns(gc);
    // Without a touch area nothing is queued. With one, the press falls at least 0.3 in from the
    // sides, 1.5 above the bottom and 0.7 below the top (2.2 - 1.5).
    auto area = board::fieldArea(gc);
    if (open.empty()) return planShake();
    if (!area) return;
    const board::Column col = smart_ ? smartChoice(open) : simpleChoice(open);

    // Down somewhere over the field, a slide to the column, a short hold, up.
    Vec3 start{area->min.x + 0.3f + (area->max.x - area->min.x - 0.6f) * draw01(),
               area->min.y + 1.5f + (area->max.y - area->min.y - 2.2f) * draw01(), 0};
    Vec3 target{col.x + (draw01() - 0.5f) * 0.12f, start.y + (draw01() - 0.5f) * 0.4f, 0};
    double t = now_ + 0.2 + 0.5 * draw01();
    touchAt(t, TouchPhase::Began, start);
    // 6 to 13 moves, so the slide takes 0.15 to 0.325 s.
    int moves = 6 + rng_.range(0, 8);
    for (int k = 1; k <= moves; ++k)
        touchAt(t + k * kMoveGap, TouchPhase::Moved, mix(start, target, easeOut(float(k) / float(moves))));
    touchAt(t + moves * kMoveGap + 0.1 + 0.2 * draw01(), TouchPhase::Ended, target);
    waitForTurn(kAfterTurn);
}

// Mostly a column where the piece completes the largest group.
const board::Column& Autoplay::simpleChoice(const std::vector<board::Column>& open) {
    // open must not be empty, and the result refers into it. With group sizes 0, 3 and 3, the draw
    // picks between the two threes 85% of the time and among all three columns otherwise; with no
    // group anywhere, every column is equally likely.
    int best = 0;
    for (const auto& c : open) best = std::max(best, c.groupSize);
    std::vector<const board::Column*> pick;
    bool aimForGroup = best > 0 && draw01() < kBestColumnOdds;
    for (const auto& c : open)
        if (!aimForGroup || c.groupSize == best) pick.push_back(&c);
    return *pick[size_t(rng_.range(0, int(pick.size())))];
}

// The column whose launch, played out on a copy of the game, ends best.
const board::Column& Autoplay::smartChoice(const std::vector<board::Column>& open) {
    const std::vector<LaunchOutcome> outcomes = lookAhead(*engine_, open);
    if (outcomes.empty()) return simpleChoice(open);
    // Only a strictly better outcome replaces the best, so the first one wins a tie.
    const LaunchOutcome* best = &outcomes.front();
    for (const LaunchOutcome& o : outcomes)
        if (worth(o) > worth(*best)) best = &o;
    for (const board::Column& c : open)
        if (c.index == best->column) return c;
    return open.front();
}

void Autoplay::planDeletion(GameControllerClassicMode& gc) {
    planTap(gc.botaoDeletarPeca, 0.3);
    double at = plan_.back().at + 0.4;
    // The piece is chosen when this step runs, from the board as it then stands. Its touches queue
    // behind the wait added below, but decide stays off until the check 0.5 s later has run,
    // because plan_ is not empty before that.
    plan_.push_back({at, [this] {
        GameControllerClassicMode* g = conteudo::controlador(engine_->scene());
        if (!g || !g->deletando) return;
        if (plat::ObjRef piece = board::highestPiece(*g)) {
            touchAt(now_, TouchPhase::Began, piece->position());
            touchAt(now_ + kTapLength, TouchPhase::Ended, piece->position());
        }
        // Should the tap miss, switch delete mode off again.
        plan_.push_back({now_ + 0.5, [this] {
            GameControllerClassicMode* again = conteudo::controlador(engine_->scene());
            if (again && again->deletando) planTap(again->botaoDeletarPeca, 0);
        }});
    }});
    waitForTurn(kAfterTurn);
}

void Autoplay::planShake() {
    plan_.push_back({now_ + 0.2 + 0.3 * draw01(), [this] { hands_->shake(); }});
    waitForTurn(1.0);
}

// If the tap brings no reload, gameOverSeen_ stays set and decide taps again after the delay; a
// reload makes follow clear the plan.
void Autoplay::planRestart(GameControllerClassicMode& gc) {
    planTap(gc.botaoReiniciarGameOver, 0);
    waitForTurn(kRestartDelay);
}

void Autoplay::planTap(plat::ObjRef target, double after) {
    auto at = board::touchPoint(target);
    if (!at) return;
    double t = now_ + after;
    // Never earlier than the last queued step, since a step behind a later one would have to wait
    // for it.
    if (!plan_.empty()) t = std::max(t, plan_.back().at);
    touchAt(t, TouchPhase::Began, *at);
    touchAt(t + kTapLength, TouchPhase::Ended, *at);
}

// The position is fixed when the touch is planned, so it does not follow an object that moves
// afterwards.
void Autoplay::touchAt(double at, TouchPhase phase, Vec3 world) {
    plan_.push_back({at, [this, phase, world] { hands_->touch(phase, world); }});
}

// Once the plan has run, give the game a moment before deciding again.
void Autoplay::waitForTurn(double seconds) {
    // The pause counts from the frame that runs this step: run at 2.01 s with 0.4, it ends at 2.41
    // s.
    double at = plan_.empty() ? now_ : plan_.back().at;
    plan_.push_back({at, [this, seconds] { busyUntil_ = now_ + seconds; }});
}

// Queued steps capture this, so the player may be moved only while plan_ is empty, as it is here.
std::optional<Autoplay> autoplayFor(const Options& o) {
    if (!o.autoplay) return std::nullopt;
    return Autoplay(o.seed, o.games, o.smartPlayer);
}

bool autoplayEndsRun(const Options& o) { return o.autoplay && o.games > 0 && !o.seconds; }

}  // namespace app
