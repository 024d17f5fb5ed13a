// When the money-for-an-advert button is offered, and the continue that
// empties the field and keeps the score.
#include "game/offers_fixture.h"

namespace vantorel::test {
namespace {

// A field of `n` pieces parked in a row above the play area: only their
// count matters here, and a saved game may hold them (ten fit in the row).
void encherCampo(GameHarness& g, int n) {
    for (int i = 0; i < n; ++i) {
        plat::ObjRef p = g.gc().GerarLosango(1 + i % 5);
        p->setParent(g.gc().pecas);
        p->setPosition({-3.6f + 0.8f * float(i), 5.5f, 0});
        jogo::corpo(p)->setKinematic(true);
    }
}

// One offer attempt; true when the button came up. Leaves it hidden again.
bool tentarOferta(GameHarness& g) {
    GameControllerClassicMode& gc = g.gc();
    gc.jogadasSequenciais = 5;
    gc.vezesBotaoRecompensaApareceu = 0;
    gc.startRoutine(gc.AtivarBotaoRecompensa(), "AtivarBotaoRecompensa");
    g.frames(1);
    bool oferecido = jogo::animador(gc.botaoRecompensa)->getBool("Mostrar");
    jogo::setBool(gc.botaoRecompensa, "Mostrar", false);
    jogo::animador(gc.botaoRecompensa)->play("Vazio");
    return oferecido;
}

class RewardOfferTest : public OffersTest {
protected:
    GameHarness& pronto(int melhor = 0) {
        GameHarness& g = startAllowed({.prefs = [melhor](plat::Preferences& p) {
            p.setInt("MelhorPontuacao", melhor);
        }});
        EXPECT_TRUE(g.runUntilState(Estado::Jogando, 3));
        encherCampo(g, 10);
        return g;
    }
};

TEST_F(RewardOfferTest, EveryConditionBlocksTheOffer) {
    struct Caso {
        const char* nome;
        std::function<void(GameHarness&)> estragar;
    } casos[] = {
        {"nine pieces", [](GameHarness& g) {
             while (g.gc().pecas->childCount() > 9) g.gc().pecas->child(0)->setParent(g.gc().excluidos);
         }},
        {"four launches", [](GameHarness& g) { g.gc().jogadasSequenciais = 4; }},
        {"no internet", [](GameHarness& g) { g.device().setInternetReachable(false); }},
        {"time check says no", [](GameHarness& g) { tempo(g).liberado = false; }},
        {"already showing", [](GameHarness& g) {
             jogo::setBool(g.gc().botaoRecompensa, "Mostrar", true);
             g.frames(20);
         }},
        {"offered three times", [](GameHarness& g) { g.gc().vezesBotaoRecompensaApareceu = 3; }},
        {"continue used", [](GameHarness& g) { g.gc().continuou = true; }},
    };
    GameHarness& g = pronto();
    g.gc().pontuacao = 1000;  // the highest chance, 36 in 100
    int ofertas = 0;
    for (int i = 0; i < 30; ++i) ofertas += tentarOferta(g);
    ASSERT_GT(ofertas, 0) << "the offer should come up with every condition met";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        GameHarness& h = pronto();
        GameControllerClassicMode& gc = h.gc();
        gc.pontuacao = 1000;
        int vistos = 0;
        for (int i = 0; i < 30; ++i) {
            gc.jogadasSequenciais = 5;
            gc.vezesBotaoRecompensaApareceu = 0;
            c.estragar(h);
            const int antes = gc.vezesBotaoRecompensaApareceu;
            gc.startRoutine(gc.AtivarBotaoRecompensa(), "AtivarBotaoRecompensa");
            h.frames(1);
            vistos += gc.vezesBotaoRecompensaApareceu != antes;
        }
        EXPECT_EQ(vistos, 0);
    }
}

TEST_F(RewardOfferTest, ChanceFollowsTheScoreAgainstTheBestScore) {
    struct Caso {
        int melhor, pontuacao;
        double chance;
    } casos[] = {
        {0, 0, 0.01},      // a = 0: one in a hundred
        {0, 140, 0.36},    // reference 400: a = 35
        {0, 5000, 0.36},   // never more than 36 in 100
        {1000, 140, 0.15}, // reference is the best score above 400: a = 14
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE("best " + std::to_string(c.melhor) + ", score " + std::to_string(c.pontuacao));
        GameHarness& g = pronto(c.melhor);
        g.gc().pontuacao = c.pontuacao;
        const int n = 600;
        int ofertas = 0;
        for (int i = 0; i < n; ++i) ofertas += tentarOferta(g);
        EXPECT_NEAR(double(ofertas) / n, c.chance, 0.06);
    }
}

TEST_F(RewardOfferTest, OfferShowsCountsAndWithdrawsAfterEightSeconds) {
    GameHarness& g = pronto();
    g.gc().pontuacao = 1000;
    GameControllerClassicMode& gc = g.gc();
    for (int i = 0; i < 60 && !jogo::animador(gc.botaoRecompensa)->getBool("Mostrar"); ++i) {
        gc.jogadasSequenciais = 5;
        gc.startRoutine(gc.AtivarBotaoRecompensa(), "AtivarBotaoRecompensa");
        g.frames(1);
    }
    ASSERT_TRUE(jogo::animador(gc.botaoRecompensa)->getBool("Mostrar"));
    EXPECT_EQ(gc.vezesBotaoRecompensaApareceu, 1);
    EXPECT_EQ(gc.jogadasSequenciais, 0);
    g.seconds(8.0);
    EXPECT_TRUE(jogo::animador(gc.botaoRecompensa)->getBool("Mostrar"));
    g.seconds(0.4);
    EXPECT_FALSE(jogo::animador(gc.botaoRecompensa)->getBool("Mostrar"));
}

// The save made with a new piece holds the offer that came with it: a game
// closed right after an offer comes back with no fourth one to make.
TEST_F(RewardOfferTest, AnOfferIsSavedWithThePieceThatBroughtIt) {
    GameHarness& g = pronto();
    GameControllerClassicMode& gc = g.gc();
    gc.pontuacao = 1000;
    bool oferecido = false;
    for (int i = 0; i < 60 && !oferecido; ++i) {
        gc.jogadasSequenciais = 5;
        gc.vezesBotaoRecompensaApareceu = 2;
        g.scene().destroyImmediate(gc.novoLosango);
        gc.GerarNovoLosango();
        g.frames(1);
        oferecido = jogo::animador(gc.botaoRecompensa)->getBool("Mostrar");
    }
    ASSERT_TRUE(oferecido);
    ASSERT_EQ(gc.vezesBotaoRecompensaApareceu, 3);
    const std::string salvo = g.prefs().getString("JogoSalvo");
    GameHarness& retomado = start({.prefs = [salvo](plat::Preferences& p) { p.setString("JogoSalvo", salvo); }});
    retomado.frames(1);
    EXPECT_EQ(retomado.gc().EstadoAtual, Estado::Jogando) << "the saved game was resumed";
    EXPECT_EQ(retomado.gc().vezesBotaoRecompensaApareceu, 3);
}

}  // namespace
}  // namespace vantorel::test
