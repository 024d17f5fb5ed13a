#pragma once
// A game whose time check has allowed offers: a loopback time server answers
// with a Wednesday noon, and the harness waits (in real time) for the verdict.
#include <chrono>
#include <memory>
#include <thread>

#include "core/scene_access.h"
#include "game/timecheck_replies.h"
#include "game/timecheck_responder.h"
#include "platform/ads/simulated_ads.h"
#include "support/game_fixture.h"
#include "timecheck/tempo.h"

namespace vantorel::test {

// Lines of an SDK log that start with `prefix`.
inline int count(const std::vector<std::string>& log, const std::string& prefix) {
    int n = 0;
    for (const std::string& l : log) n += l.rfind(prefix, 0) == 0;
    return n;
}

// Puts a reward offer on screen worth `valor`, with `dinheiro` shown.
inline void oferecer(GameHarness& g, int valor, int dinheiro) {
    jogo::escreverTexto(g.gc().valorRecompensa, std::to_string(valor));
    jogo::escreverTexto(g.gc().dinheiroTela, std::to_string(dinheiro));
    jogo::setBool(g.gc().botaoRecompensa, "Mostrar", true);
    g.frames(30);
}

class OffersTest : public GameTest {
protected:
    GameHarness& startAllowed(GameSetup setup = {}) {
        server_ = std::make_unique<Responder>([](const std::vector<uint8_t>& request) {
            return Responder::Datagrams{buildReply({.originate = transmitOf(request), .seconds = kQuartaMeioDia})};
        });
        setup.ntpServer = "127.0.0.1:" + std::to_string(server_->port());
        GameHarness& g = start(std::move(setup));
        waitForVerdict(g);
        return g;
    }

    static void waitForVerdict(GameHarness& g) {
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!tempo(g).Liberado() && std::chrono::steady_clock::now() < limit) {
            g.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(tempo(g).Liberado()) << "the loopback time server did not allow offers";
    }

    static Tempo& tempo(GameHarness& g) { return *jogo::comp<Tempo>(g.gc().relogio); }
    static plat::SimulatedAdsSdk& ads(GameHarness& g) {
        return *dynamic_cast<plat::SimulatedAdsSdk*>(g.engine().ads());
    }

private:
    std::unique_ptr<Responder> server_;
};

}  // namespace vantorel::test
