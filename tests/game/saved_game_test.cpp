/*
 * Checks what SalvarJogo does with the JogoSalvo entry: write the game, clear the entry, or leave
 * the last save alone. Both tests begin in emJogo, set the score by hand and read the entry back
 * through salvo. The first also reopens the file, which shows that the save is on disk when the
 * call returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"
#include "support/game_fixture.h"

namespace {

using vantorel::test::GameTest;
using GC = GameControllerClassicMode;

class SavedGameTest : public GameTest {
protected:
    // A new game waiting for its first move: empty field, score 0.
    GC& emJogo() {
        EXPECT_TRUE(game().runUntilState(Estado::Jogando, 2));
        return gc();
    }
    std::string salvo() { return game().prefs().getString("JogoSalvo"); }
    std::string salvoNoArquivo() { return plat::Preferences(game().prefsPath()).getString("JogoSalvo"); }
};

// Only a game with pieces or points is worth resuming; anything else clears the save.
TEST_F(SavedGameTest, ASaveKeepsAGameOnlyWhenItHasPiecesOrPoints) {
    GC& c = emJogo();
    const std::string espera = std::to_string(GC::ValorDe(c.novoLosango));
    struct Caso {
        const char* nome;
        bool valor;
        int pontuacao;
        std::string esperado;
    };
    const Caso casos[] = {
        {"empty field, no points", true, 0, ""},
        {"points on an empty field", true, 5, "0/0/2/5/0/500/10/0/" + espera + "/"},
        {"cleared", false, 5, ""},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // A save with score 9 is planted first, so an empty result proves that the entry was
        // cleared, not merely left unwritten.
        game().prefs().setString("JogoSalvo", "0/0/2/9/0/500/10/0/1/");
        c.pontuacao = k.pontuacao;
        c.SalvarJogo(k.valor);
        EXPECT_EQ(salvo(), k.esperado);
        EXPECT_EQ(salvoNoArquivo(), k.esperado);
    }
}

TEST_F(SavedGameTest, WithoutAWaitingPieceTheLastSaveStays) {
    GC& c = emJogo();
    c.pontuacao = 5;
    c.SalvarJogo(true);
    const std::string antes = salvo();
    ASSERT_FALSE(antes.empty());

    std::vector<std::string> linhas;
    plat::setLogSink([&](std::string_view l) { linhas.emplace_back(l); });
    c.novoLosango = {};
    // The score moves from 5 to 8 so that a save made in spite of the missing piece would give a
    // different text.
    c.pontuacao = 8;
    c.SalvarJogo(true);
    // The sink refers to linhas, so it is removed before that vector goes away.
    plat::setLogSink(nullptr);
    EXPECT_EQ(salvo(), antes);
    ASSERT_FALSE(linhas.empty());
    EXPECT_NE(linhas.back().find("no waiting piece"), std::string::npos);
}

}  // namespace
