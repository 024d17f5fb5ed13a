// A whole continue, headless on real physics: the field fills up, the game
// ends, a rewarded advert pays the continue, the open floor empties the field
// scoring nothing, and play resumes with the same score.
#include "core/scene_access.h"
#include "game/offers_fixture.h"
#include "support/full_field.h"

namespace vantorel::test {
namespace {

TEST_F(OffersTest, ContinueEmptiesTheFieldAndKeepsTheScore) {
    GameHarness& g = startAllowed({.prefs = [](plat::Preferences& p) {
        p.setFloat("SensibilidadeAcelerometro", 1);
        p.setInt("Som", 1);
        p.setInt("Dinheiro", 500);
        p.setString("JogoSalvo", campoQuaseCheio(37));
    }});
    GameControllerClassicMode* gc = &g.gc();
    ASSERT_EQ(gc->EstadoAtual, Estado::Jogando);
    ASSERT_EQ(g.pieces().size(), 17u);
    g.seconds(1);  // the waiting piece finishes appearing
    g.drop(0.f);
    ASSERT_TRUE(g.runUntilState(Estado::FimDeJogo, 10));
    EXPECT_EQ(g.pieces().size(), 18u);
    EXPECT_EQ(g.prefs().getInt("Dinheiro"), 500 + 370);
    g.seconds(1.2);  // the continue button is refreshed
    ASSERT_TRUE(g.tap("botaoContinuarGameOver"));
    ASSERT_EQ(gc->EstadoAtual, Estado::CarregandoPropaganda);
    ASSERT_TRUE(g.runUntil([&] { return gc->continuou; }, 10));
    ASSERT_TRUE(g.runUntil([&] { return g.pieces().empty(); }, 15));
    EXPECT_EQ(gc->pontuacao, 37) << "pieces that fall after a continue score nothing";
    ASSERT_TRUE(g.runUntilState(Estado::Jogando, 10));
    EXPECT_TRUE(gc->novoLosango.alive());
    EXPECT_EQ(gc->pontuacao, 37);
    EXPECT_TRUE(gc->contabilizar);
    EXPECT_EQ(jogo::texto(gc->pontuacaoTela), "37");
    // The game goes on: the next launch lands in the emptied field.
    g.seconds(1);
    g.drop(0.f);
    ASSERT_TRUE(g.runUntil([&] { return gc->EstadoAtual == Estado::Jogando && g.pieces().size() == 1; }, 10));
}

}  // namespace
}  // namespace vantorel::test
