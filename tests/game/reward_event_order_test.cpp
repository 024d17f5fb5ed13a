// A rewarded advert's "earned" and "closed" events in the orders real SDKs
// send them: together at the close, or "earned" when the video ends and
// "closed" only when the viewer leaves the advert, any time later. Either
// way the reward is carried out once the advert is gone and its effects
// stand after the closed handler's return to the previous state.
#include <algorithm>
#include <tuple>

#include "game/offers_fixture.h"

namespace vantorel::test {
namespace {

enum class Tipo { Continuar, Dinheiro };

using Caso = std::tuple<std::string, double, Tipo>;  // events, seconds from the reward to the close, reward

// Index of the first line of `log` that starts with `prefix`.
long primeira(const std::vector<std::string>& log, const std::string& prefix) {
    auto it = std::find_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    return long(it - log.begin());
}

class RewardEventOrder : public OffersTest, public testing::WithParamInterface<Caso> {
protected:
    // A fresh game with the advert of `tipo` asked for.
    GameHarness& pedir(const std::string& eventos, double intervalo, Tipo tipo) {
        GameHarness& g = startAllowed({.adsEvents = eventos, .adsCloseAfter = intervalo});
        EXPECT_TRUE(g.runUntilState(Estado::Jogando, 3));
        if (tipo == Tipo::Dinheiro) {
            oferecer(g, 700, 480);
            g.gc().CarregarPropagandaBotao();
            return g;
        }
        // One piece in the field, for the open floor to let out.
        g.seconds(1);
        g.drop(0.f);
        EXPECT_TRUE(g.runUntilState(Estado::Jogando, 5));
        g.gc().ChamarGameOver();
        g.seconds(1.2);
        EXPECT_TRUE(g.tap("botaoContinuarGameOver"));
        EXPECT_EQ(g.gc().EstadoAtual, Estado::CarregandoPropaganda);
        return g;
    }
    static bool pago(GameHarness& g, Tipo tipo) {
        return tipo == Tipo::Continuar ? g.gc().continuou : g.prefs().getInt("Dinheiro") == 1180;
    }
};

TEST_P(RewardEventOrder, RewardFollowsTheCloseAndStands) {
    const auto& [eventos, intervalo, tipo] = GetParam();
    GameHarness& g = pedir(eventos, intervalo, tipo);
    GameControllerClassicMode& gc = g.gc();
    ASSERT_TRUE(g.runUntil([&] { return ads(g).fullscreenShowing(); }, 2));
    // Nothing happens under the advert, however long the viewer keeps it up.
    while (ads(g).fullscreenShowing() && ads(g).fullscreenWatched() < 5 + intervalo + 1) {
        ASSERT_EQ(gc.EstadoAtual, Estado::CarregandoPropaganda);
        ASSERT_FALSE(pago(g, tipo)) << "paid under the advert at " << ads(g).fullscreenWatched() << " s";
        g.frames(1);
    }
    ASSERT_FALSE(ads(g).fullscreenShowing());
    const std::vector<std::string> log = ads(g).log();
    EXPECT_EQ(primeira(log, "rewarded earned") < primeira(log, "rewarded close"), eventos == "earned-then-closed");

    ASSERT_TRUE(g.runUntil([&] { return pago(g, tipo); }, 0.5));
    if (tipo == Tipo::Dinheiro) {
        EXPECT_EQ(gc.EstadoAtual, Estado::Jogando);
        g.seconds(1.5);
        EXPECT_EQ(jogo::texto(gc.dinheiroTela), "1180");
        EXPECT_EQ(gc.vezesBotaoRecompensaApareceu, 3);
        EXPECT_FALSE(jogo::animador(gc.botaoRecompensa)->getBool("Mostrar"));
        return;
    }
    EXPECT_EQ(gc.EstadoAtual, Estado::Caindo);
    EXPECT_EQ(jogo::animador(gc.gameOverTela)->getInteger("Abrir"), 0);
    // The emptied field gives the player a new piece to play.
    ASSERT_TRUE(g.runUntilState(Estado::Jogando, 15)) << "stuck in state " << int(gc.EstadoAtual);
    EXPECT_TRUE(g.pieces().empty());
    EXPECT_TRUE(gc.novoLosango.alive());
}

INSTANTIATE_TEST_SUITE_P(
    OrderGapKind, RewardEventOrder,
    testing::Combine(testing::Values("closed-with-earned", "earned-then-closed"),
                     testing::Values(0.0, 0.05, 0.2, 2.0, 30.0), testing::Values(Tipo::Continuar, Tipo::Dinheiro)),
    [](const testing::TestParamInfo<Caso>& i) {
        std::string nome = std::get<0>(i.param) + "_" + std::to_string(int(std::get<1>(i.param) * 1000)) + "ms_" +
                           (std::get<2>(i.param) == Tipo::Continuar ? "continue" : "money");
        std::replace(nome.begin(), nome.end(), '-', '_');
        return nome;
    });

}  // namespace
}  // namespace vantorel::test
