// The saved-game writer over the field states seeded automatic play makes,
// with pieces thrown over the walls, money near the caps and rewards paid on
// top: every save reads back whole, and restoring it gives the same game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/autoplay_hands.h"
#include "core/scene_access.h"
#include "save/saved_game_text.h"
#include "support/game_fixture.h"

namespace {

using vantorel::test::GameHarness;
using vantorel::test::GameTest;
using GC = GameControllerClassicMode;

constexpr int kSegundosPorSemente = 240;
constexpr int kRestauradosPorSemente = 10;

// One of three provocations, in turn, while the field is at rest; false
// when it is not.
bool provocar(GC& gc, int vez) {
    if (!gc.novoLosango || !gc.pecas || gc.EstadoAtual != Estado::Jogando) return false;
    switch (vez % 3) {
    case 0: {  // a piece thrown over the left wall
        GC::Obj fora = gc.GerarLosango(3);
        fora->setPosition({-4.65f, -1.f, 0});
        fora->setParent(gc.pecas, true);
        gc.SalvarJogo(true);
        break;
    }
    case 1:  // money past the cap, a score just under it
        jogo::escreverTexto(gc.dinheiroTela, "2147483000");
        gc.pontuacao = jogo::kTetoFiguras - 5;
        gc.PrintValorDeletar();  // the price follows the score, as in play
        gc.SalvarJogo(true);
        break;
    default:  // a reward paid on top of money near the cap
        jogo::escreverTexto(gc.dinheiroTela, std::to_string(jogo::kTetoFiguras - 3));
        jogo::escreverTexto(gc.valorRecompensa, "5000");
        gc.GanhouRecompensaBotao(nullptr, plat::AdReward{});
        break;
    }
    return true;
}

class WriterProperty : public GameTest {
protected:
    // Restored into a fresh scene, the text gives back what it holds.
    void restaurarIgual(const std::string& texto) {
        GameHarness& g = start({.prefs = [texto](plat::Preferences& p) {
            p.setFloat("SensibilidadeAcelerometro", 1);
            p.setString("JogoSalvo", texto);
        }});
        g.frames(1);
        const jogo::LeituraJogoSalvo lido = jogo::lerJogoSalvo(texto, int(gc().coresLosangos.size()));
        ASSERT_TRUE(lido.jogo);
        const jogo::JogoSalvo& j = *lido.jogo;
        GC& c = gc();
        EXPECT_EQ(c.EstadoAtual, Estado::Jogando);
        EXPECT_EQ(c.continuou, j.continuou);
        EXPECT_EQ(c.vezesBotaoRecompensaApareceu, j.vezesBotaoRecompensaApareceu);
        EXPECT_EQ(c.numeroMaisBaixo, j.numeroMaisBaixo);
        EXPECT_EQ(c.pontuacao, j.pontuacao);
        EXPECT_EQ(c.ultimoNovoLosango, j.ultimoNovoLosango);
        EXPECT_EQ(jogo::texto(c.melhorPontuacaoTela), std::to_string(j.melhorPontuacao));
        EXPECT_EQ(jogo::texto(c.dinheiroTela), std::to_string(j.dinheiro));
        EXPECT_EQ(GC::ValorDe(c.novoLosango), j.novoLosango);
        const std::vector<plat::ObjRef> pecas = g.pieces();
        ASSERT_EQ(pecas.size(), j.pecas.size());
        for (size_t i = 0; i < pecas.size(); ++i) {
            EXPECT_EQ(GC::ValorDe(pecas[i]), j.pecas[i].valor);
            EXPECT_EQ(pecas[i]->position(), (plat::Vec3{j.pecas[i].x, j.pecas[i].y, j.pecas[i].z}));
        }
        // And it is saved again as the very same text.
        c.SalvarJogo(true);
        EXPECT_EQ(g.prefs().getString("JogoSalvo"), texto);
    }

    // Plays `seed` and checks each save as it lands; returns a few to restore.
    std::vector<std::string> jogar(unsigned long long seed) {
        GameHarness& g = start({.seed = seed});
        app::Autoplay jogador(seed, 0);
        app::HeadlessHands maos(g.backend());
        std::string ultimo;
        std::vector<std::string> amostra;
        int salvos = 0, vez = 0;
        bool provocado = false;
        for (int f = 0; f < kSegundosPorSemente * 60; ++f) {
            if (f % 300 == 150 && provocar(gc(), vez)) {
                ++vez;
                provocado = true;
            }
            jogador.step(g.engine(), maos);
            g.frames(1);
            const std::string texto = g.prefs().getString("JogoSalvo");
            if (texto.empty() || texto == ultimo) continue;
            ultimo = texto;
            ++salvos;
            const jogo::LeituraJogoSalvo lido = jogo::lerJogoSalvo(texto, int(gc().coresLosangos.size()));
            EXPECT_TRUE(lido.jogo && lido.descartadas.empty()) << "seed " << seed << ": " << texto << " " << lido.motivo;
            // The save right after a provocation is always among those restored.
            if ((provocado || salvos % 10 == 1) && int(amostra.size()) < kRestauradosPorSemente) amostra.push_back(texto);
            provocado = false;
        }
        EXPECT_GT(salvos, 20) << "seed " << seed;
        EXPECT_GE(vez, 3) << "seed " << seed;
        return amostra;
    }
};

TEST_F(WriterProperty, EverySaveOfSeededPlayReadsBackAndRestoresTheSameGame) {
    for (unsigned long long seed : {3ull, 2012ull}) {
        SCOPED_TRACE(seed);
        for (const std::string& texto : jogar(seed)) {
            SCOPED_TRACE(texto);
            restaurarIgual(texto);
        }
    }
}

}  // namespace
