/*
 * Checks the names of the game states and what the controller's frame step does in some of them.
 * The tests write the state straight into the controller, run a few frames and compare its timers
 * or the displayed score before and after. Six frames make a tenth of a second of game time.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/estado.h"
#include "support/game_fixture.h"

namespace {

using vantorel::test::GameHarness;
using vantorel::test::GameTest;

TEST(NomeEstado, NamesEveryStateAndMarksOthers) {
    const char* nomes[] = {"PreparandoTabuleiro", "Reiniciando", "Caindo", "UnindoCombinacoes", "Jogando",
                           "FimDeJogo", "Pausado", "Reiniciado", "CarregandoPropaganda"};
    // The state's number selects the name, so the order of the enum is part of the check; 9 and -1
    // lie just outside it.
    for (int i = 0; i < 9; ++i) EXPECT_STREQ(nomeEstado(Estado(i)), nomes[i]);
    EXPECT_STREQ(nomeEstado(Estado(9)), "?");
    EXPECT_STREQ(nomeEstado(Estado(-1)), "?");
}

class FrameStepTest : public GameTest {
protected:
    // A game waiting for the first move.
    GameHarness& emJogo() {
        GameHarness& g = game();
        EXPECT_TRUE(g.runUntilState(Estado::Jogando, 2));
        return g;
    }
};

TEST_F(FrameStepTest, TimersAdvanceByGameTimeAndStopWhilePaused) {
    GameHarness& g = game();
    g.frames(1);
    const float parado = gc().tempoPecasParadas, colisao = gc().tempoUltimaColisao;
    g.frames(6);  // still preparing the board: only the timers run
    EXPECT_NEAR(gc().tempoPecasParadas - parado, 0.1f, 1e-4f);
    EXPECT_NEAR(gc().tempoUltimaColisao - colisao, 0.1f, 1e-4f);

    gc().EstadoAtual = Estado::Pausado;
    // With the time scale at 0 no game time passes, which is why the timer must stay exactly equal
    // and not just close.
    g.engine().time().timeScale = 0;
    const float pausado = gc().tempoPecasParadas;
    g.frames(6);
    EXPECT_EQ(gc().tempoPecasParadas, pausado);
}

// The score display chases the score only in the states that play.
TEST_F(FrameStepTest, ScoreChaseRunsOnlyWhilePlayingOrFalling) {
    const std::pair<Estado, bool> casos[] = {{Estado::Jogando, true},   {Estado::Caindo, true},
                                             {Estado::PreparandoTabuleiro, false}, {Estado::Pausado, false},
                                             {Estado::Reiniciado, false}};
    for (auto [estado, persegue] : casos) {
        SCOPED_TRACE(nomeEstado(estado));
        // Each case starts over, so that a display already moved by the case before cannot count;
        // the harness is fetched again afterwards.
        start();
        GameHarness& g = emJogo();
        // Sets the score ahead of the display, so a single frame of the chase is enough to lift
        // pontuacaoAux above 0.
        gc().pontuacao = 100;
        gc().EstadoAtual = estado;
        g.frames(1);
        EXPECT_EQ(gc().pontuacaoAux > 0.f, persegue);
    }
}

}  // namespace
