#include "app/look_ahead.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "core/game_controller.h"
#include "core/scene_access.h"
#include "platform/backend/headless/headless_backend.h"
#include "rules/column_tops.h"
#include "scene/scene_builder.h"

namespace app {
namespace {

constexpr double kTurnLimit = 40;   // game seconds a launch may take to settle
constexpr int kWaitMs = 4000;       // a copy that has not answered by then is stopped
constexpr float kFrame = plat::HeadlessBackend::kFrameSeconds;


// The copy must not reach its parent's window, sound, files, record or network.
plat::HeadlessBackend& detachFromParent(plat::Engine& engine) {
    auto headless = std::make_unique<plat::HeadlessBackend>();
    headless->setScreenSize(engine.backend().screenWidth(), engine.backend().screenHeight());
    plat::HeadlessBackend& backend = *headless;
    (void)engine.swapBackend(std::move(headless)).release();  // the parent's: never touched again
    (void)engine.swapAudio(plat::makeNullAudioDevice()).release();
    engine.prefs().forgetFile();
    engine.setFrameTap(nullptr);
    // The time check's socket is shared with the parent: its object sleeps
    // (no routine of it runs) and its verdict stays what the parent had.
    if (GameControllerClassicMode* gc = conteudo::controlador(engine.scene()))
        if (plat::GameObject* relogio = gc->relogio.get()) relogio->setActive(false);
    return backend;
}

// A press at the column, held a frame so the guide settles there, and a
// release; tried again while the game refuses it (the waiting piece is still
// appearing, say). False when it never launched.
bool launch(plat::Engine& engine, plat::HeadlessBackend& backend, plat::Vec3 press) {
    for (int attempt = 0; attempt < 40; ++attempt) {
        for (plat::TouchPhase phase : {plat::TouchPhase::Began, plat::TouchPhase::Moved, plat::TouchPhase::Ended}) {
            backend.touchWorld(phase, press);
            engine.frame(kFrame);
        }
        const GameControllerClassicMode* gc = conteudo::controlador(engine.scene());
        if (!gc || gc->EstadoAtual != Estado::Jogando) return gc != nullptr;
    }
    return false;
}

// In the child: the launch, then the frames until the next piece waits or
// the game is over.
LaunchOutcome playOut(plat::Engine& engine, const board::Column& column, plat::Vec3 press) {
    plat::HeadlessBackend& backend = detachFromParent(engine);
    GameControllerClassicMode* gc = conteudo::controlador(engine.scene());
    LaunchOutcome o{column.index};
    const int before = gc->pontuacao;
    const plat::ObjRef waiting = gc->novoLosango;
    o.launched = launch(engine, backend, press);
    if (!o.launched) return o;
    for (double t = 0; t < kTurnLimit; t += kFrame) {
        engine.frame(kFrame);
        gc = conteudo::controlador(engine.scene());
        if (!gc) break;
        o.merges = std::max(o.merges, gc->combo);
        if (gc->EstadoAtual == Estado::FimDeJogo) {
            o.gameOver = true;
            break;
        }
        if (gc->EstadoAtual == Estado::Jogando && gc->novoLosango && !(gc->novoLosango == waiting)) break;
    }
    if (gc) {
        o.scoreGain = gc->pontuacao - before;
        o.pieces = board::fieldPieces(*gc);
        const std::vector<board::Column> open = gc->novoLosango ? board::openColumns(*gc) : std::vector<board::Column>{};
        o.blockedHeads = int(jogo::kColunas) - int(open.size());
        for (const board::Column& c : open) o.nextGroup = std::max(o.nextGroup, c.groupSize);
    }
    return o;
}

struct Copy {
    pid_t pid = -1;
    int fd = -1;
};

Copy start(plat::Engine& engine, const board::Column& column, plat::Vec3 press) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const LaunchOutcome o = playOut(engine, column, press);
        const bool sent = ::write(fds[1], &o, sizeof o) == ssize_t(sizeof o);
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return {};
    }
    return {pid, fds[0]};
}

std::optional<LaunchOutcome> collect(const Copy& c, std::chrono::steady_clock::time_point deadline) {
    std::optional<LaunchOutcome> result;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{c.fd, POLLIN, 0};
    LaunchOutcome o;
    if (::poll(&p, 1, int(std::max<long long>(0, left.count()))) == 1 && ::read(c.fd, &o, sizeof o) == ssize_t(sizeof o))
        result = o;
    ::close(c.fd);
    if (!result) ::kill(c.pid, SIGKILL);
    ::waitpid(c.pid, nullptr, 0);
    return result;
}

}  // namespace

std::vector<LaunchOutcome> lookAhead(plat::Engine& engine, const std::vector<board::Column>& columns) {
    GameControllerClassicMode* gc = conteudo::controlador(engine.scene());
    std::optional<plat::Bounds2D> area = gc ? board::fieldArea(*gc) : std::nullopt;
    std::vector<LaunchOutcome> out;
    if (!area) return out;
    const float y = (area->min.y + area->max.y) / 2;
    std::vector<Copy> copies;
    for (const board::Column& c : columns) copies.push_back(start(engine, c, {c.x, y, 0}));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    for (const Copy& c : copies)
        if (c.pid > 0)
            if (auto o = collect(c, deadline); o && o->launched) out.push_back(*o);
    return out;
}

double worth(const LaunchOutcome& o) {
    if (o.gameOver) return -1e6 + o.scoreGain;
    return o.scoreGain + 25.0 * o.merges - 30.0 * o.pieces - 60.0 * o.blockedHeads + 20.0 * o.nextGroup;
}

}  // namespace app
