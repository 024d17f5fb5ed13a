#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/turn_fixture.h"
#include "rules/search_calls.h"

namespace {

using namespace vantorel::test;

class Merge : public TurnTest {
protected:
    GameSetup ajustes() override { return {.platform = plat::Platform::Android}; }
    void SetUp() override {
        TurnTest::SetUp();
        game().seconds(0.7);  // the first piece's sounds are over
        esquecerSons();
        vibracoes();
    }
    // Three equal pieces in a diagonal from the cell, going right (dc 1) or left (-1).
    std::vector<Obj> trio(int coluna, int linha, int valor, int dc = 1) {
        std::vector<Obj> t;
        for (int i = 0; i < 3; ++i) t.push_back(pecaEm(coluna + dc * i, linha + i, valor));
        return t;
    }
    // Arms the merge found from p and runs frames until it has completed.
    void unir(Obj p) {
        ASSERT_TRUE(jogo::procurarCombinacao(gc(), p));
        ASSERT_TRUE(game().runUntil([&] { return gc().EstadoAtual != Estado::UnindoCombinacoes; }, 3));
    }
    bool buraco(const char* lado) { return jogo::animador(gc().limites)->getBool(lado); }
};

// C slides onto B first, B stays put meanwhile; then B onto A. Only the last
// arrival of the outer level vibrates and sounds before the merge itself.
TEST_F(Merge, ALineSlidesLevelByLevelIntoItsStart) {
    const std::vector<Obj> t = trio(0, 0, 2);
    const plat::Vec3 b = t[1]->position();
    ASSERT_TRUE(jogo::procurarCombinacao(gc(), t[0]));
    ASSERT_TRUE(game().runUntil([&] { return !t[2]; }, 1));
    EXPECT_EQ(t[1]->position(), b);
    EXPECT_TRUE(soou(gc().acJuncao[0]));
    ASSERT_TRUE(game().runUntil([&] { return gc().EstadoAtual != Estado::UnindoCombinacoes; }, 1));
    EXPECT_FALSE(t[1]);
    EXPECT_EQ(vibracoes(), (std::vector<int>{25, 50}));
    EXPECT_EQ(gc().quantidadeCombinacoes, 3);
    EXPECT_EQ(gc().pontuacao, 3 * 2 * 1);
    EXPECT_EQ(gc().combo, 1);
    EXPECT_EQ(t[0]->name(), "3");
    EXPECT_EQ(jogo::sprite(jogo::filho(t[0], "CorFundo"))->color, gc().coresLosangos[2]);
    EXPECT_EQ(jogo::sprite(jogo::filho(jogo::filho(t[0], "Conteudo"), "Numero"))->sprite, gc().spritesLosangos[2]);
    EXPECT_FALSE(game().find("Combo"));
    EXPECT_TRUE(soou(gc().acJuncao[1]));
    EXPECT_TRUE(soou(gc().acGrave[1]));
    EXPECT_EQ(gc().EstadoAtual, Estado::Caindo);
    EXPECT_EQ(gc().balancoMagnitude, 4.f);
    EXPECT_TRUE(gc().ultimaPeca == t[0]);
    EXPECT_FALSE(jogo::corpo(t[0])->isKinematic());
    EXPECT_TRUE(jogo::colisor(t[0])->enabled());
}

TEST_F(Merge, TheSurvivorShowsAShockWaveInItsNewColour) {
    const std::vector<Obj> t = trio(0, 0, 1);
    unir(t[0]);
    Obj onda = game().scene().find("OndaDeChoque");
    ASSERT_TRUE(onda);
    const plat::Gradient& g = jogo::comp<plat::ParticleEffect>(onda)->colorOverLifetime;
    ASSERT_EQ(g.colorKeys.size(), 2u);
    EXPECT_EQ(g.colorKeys[0].color, gc().coresLosangos[1]);
    EXPECT_EQ(g.colorKeys[1].color, gc().coresLosangos[1]);
    ASSERT_EQ(g.alphaKeys.size(), 2u);
    EXPECT_EQ(g.alphaKeys[0].alpha, 1.f);
    EXPECT_EQ(g.alphaKeys[1].alpha, 0.f);
    EXPECT_FLOAT_EQ(onda->position().z, t[0]->position().z + 0.5f);
}

// Three 1s beside two 2s: the 1 next to the 2s becomes the target, and
// its 2 merges on at once with the combo at 2.
TEST_F(Merge, AChainShowsTheComboAndScoresItTwice) {
    pecaEm(0, 0, 2);
    pecaEm(1, 1, 2);
    const std::vector<Obj> uns = trio(2, 2, 1);
    ASSERT_TRUE(jogo::procurarCombinacao(gc(), uns[2]));
    EXPECT_TRUE(gc().combinacoes[0].peca == uns[0]);
    ASSERT_TRUE(game().runUntil([&] { return gc().combo == 1; }, 2));
    EXPECT_EQ(gc().EstadoAtual, Estado::UnindoCombinacoes);
    EXPECT_EQ(gc().pontuacao, 3);
    Obj anterior = game().scene().instantiate(gc().comboLayout, gc().losangoProxJogada);  // a label still showing
    anterior->setName("Combo");
    ASSERT_TRUE(game().runUntil([&] { return gc().EstadoAtual != Estado::UnindoCombinacoes; }, 2));
    EXPECT_FALSE(anterior);  // replaced, not drawn over
    const auto& filhos = gc().losangoProxJogada->children();
    EXPECT_EQ(std::count_if(filhos.begin(), filhos.end(), [](Obj o) { return o->name() == "Combo"; }), 1);
    EXPECT_EQ(gc().combo, 2);
    EXPECT_EQ(gc().pontuacao, 3 + 3 * 2 * 2);
    EXPECT_EQ(uns[0]->name(), "3");
    Obj rotulo = game().scene().find("Combo");
    ASSERT_TRUE(rotulo);
    EXPECT_TRUE(rotulo->parent() == gc().losangoProxJogada);
    EXPECT_EQ(rotulo->localPosition().z, -2.f);
    const plat::TextLabel* texto = jogo::rotulo(jogo::filho(rotulo, "Valor"));
    EXPECT_EQ(texto->text, "x2");
    EXPECT_EQ(texto->color, gc().coresLosangos[1]);
    EXPECT_TRUE(soou(gc().acJuncao[2]));
    EXPECT_TRUE(soou(gc().acGrave[2]));
}

struct Resultado {
    const char* nome;
    int coluna, valor, limiteAntes, limiteDepois;
    const char* buraco;  // the hole parameter set, or "" for none
};

class MergeResult : public Merge, public ::testing::WithParamInterface<Resultado> {};

TEST_P(MergeResult, RaisesTheLimitUpToFiveAndOpensHolesFromSix) {
    const Resultado& r = GetParam();
    gc().numeroMaisBaixo = r.limiteAntes;
    const std::vector<Obj> t = trio(r.coluna, r.coluna % 2, r.valor);
    unir(t[0]);
    EXPECT_EQ(gc().numeroMaisBaixo, r.limiteDepois);
    for (const char* lado : {"Esquerdo", "Direito", "Todos"})
        EXPECT_EQ(buraco(lado), std::string(lado) == r.buraco) << lado;
}

INSTANTIATE_TEST_SUITE_P(Values, MergeResult,
                         ::testing::Values(Resultado{"ToThree", 1, 2, 2, 3, ""}, Resultado{"ToFive", 1, 4, 3, 5, ""},
                                           Resultado{"ToSixOnTheLeft", 1, 5, 5, 5, "Esquerdo"},
                                           Resultado{"ToSixAtTheMiddle", 2, 5, 5, 5, "Direito"},
                                           Resultado{"ToSeven", 1, 6, 4, 4, "Todos"}),
                         [](const ::testing::TestParamInfo<Resultado>& i) { return std::string(i.param.nome); });

struct Empurrao {
    const char* nome;
    int coluna, dc;
    bool comBaixo;
    float deslocamento;  // of the piece below, in x
    float vx;
};

class MergeNudge : public Merge, public ::testing::WithParamInterface<Empurrao> {};

// The survivor slides off the piece right under it, on the side it leans to.
TEST_P(MergeNudge, PushesTheSurvivorOffThePieceBelow) {
    const Empurrao& e = GetParam();
    const std::vector<Obj> t = trio(e.coluna, 2, 3, e.dc);
    if (e.comBaixo) {
        Obj baixo = pecaEm(e.coluna, 0, 9);
        baixo->setPosition(baixo->position() + plat::Vec3{e.deslocamento, 0, 0});
    }
    unir(t[0]);
    const plat::Vec2 v = jogo::corpo(t[0])->velocity();
    EXPECT_FLOAT_EQ(v.x, e.vx);
    EXPECT_FLOAT_EQ(v.y, e.vx == 0 ? 0.f : -0.7f);
}

INSTANTIATE_TEST_SUITE_P(Sides, MergeNudge,
                         ::testing::Values(Empurrao{"StraightAboveGoesRight", 2, 1, true, 0, 0.7f},
                                           Empurrao{"LeaningLeft", 2, 1, true, 0.1f, -0.7f},
                                           Empurrao{"NothingBelow", 2, 1, false, 0, 0.f},
                                           Empurrao{"AtTheWall", 4, -1, true, 0, 0.f}),
                         [](const ::testing::TestParamInfo<Empurrao>& i) { return std::string(i.param.nome); });

// A chain freezes the pile again in the same frame, so the nudge is lost.
TEST_F(Merge, AChainCancelsTheNudge) {
    pecaEm(0, 0, 2);
    pecaEm(1, 1, 2);
    const std::vector<Obj> uns = trio(2, 2, 1);
    pecaEm(2, 0, 9);
    ASSERT_TRUE(jogo::procurarCombinacao(gc(), uns[2]));
    ASSERT_TRUE(game().runUntil([&] { return gc().combo == 1; }, 2));
    EXPECT_EQ(jogo::corpo(uns[0])->velocity().x, 0.f);
    EXPECT_TRUE(jogo::corpo(uns[0])->isKinematic());
}

// Searched from A: A, B, D (depth 1), C (2, under B), E (3, under C), F (2,
// under D). C and F go first; E then follows C's target, B, rather than the
// piece C that has already gone; nothing is left behind.
TEST_F(Merge, ARecordWhoseTargetHasGoneFollowsItOnwards) {
    Obj a = pecaEm(2, 4, 1), b = pecaEm(1, 3, 1), d = pecaEm(3, 5, 1), c = pecaEm(0, 2, 1), e = pecaEm(1, 1, 1),
        f = pecaEm(4, 4, 1);
    ASSERT_TRUE(jogo::procurarCombinacao(gc(), a));
    const std::vector<Obj> ordem = {a, b, d, c, e, f};
    ASSERT_EQ(gc().combinacoes.size(), ordem.size());
    for (size_t i = 0; i < ordem.size(); ++i) ASSERT_TRUE(gc().combinacoes[i].peca == ordem[i]) << i;
    ASSERT_TRUE(game().runUntil([&] { return !c; }, 1));
    const GC::Combinacoes* registroE = nullptr;
    for (const GC::Combinacoes& r : gc().combinacoes)
        if (r.peca == e) registroE = &r;
    ASSERT_NE(registroE, nullptr);
    EXPECT_TRUE(registroE->pecaAlvo == b);
    ASSERT_TRUE(game().runUntil([&] { return gc().EstadoAtual != Estado::UnindoCombinacoes; }, 3));
    EXPECT_EQ(gc().quantidadeCombinacoes, 6);
    EXPECT_EQ(gc().pontuacao, 6);
    game().frames(1);
    ASSERT_EQ(game().pieces().size(), 1u);
    EXPECT_TRUE(game().pieces()[0] == a);
}

TEST_F(Merge, ATargetThatVanishesGivesThePileBack) {
    const std::vector<Obj> t = trio(0, 0, 2);
    ASSERT_TRUE(jogo::procurarCombinacao(gc(), t[0]));
    game().scene().destroyImmediate(t[0]);
    game().frames(1);
    EXPECT_EQ(gc().EstadoAtual, Estado::Caindo);
    EXPECT_FALSE(jogo::corpo(t[1])->isKinematic());
    EXPECT_TRUE(jogo::colisor(t[1])->enabled());
}

TEST_F(Merge, HoleSwitches) {
    gc().AbrirBuraco("AbrirEsquerdo");
    gc().AbrirBuraco("AbrirDireito");
    gc().AbrirBuraco("Outro");
    EXPECT_TRUE(buraco("Esquerdo"));
    EXPECT_TRUE(buraco("Direito"));
    EXPECT_FALSE(buraco("Todos"));
    gc().AbrirBuraco("AbrirTodos");
    EXPECT_TRUE(buraco("Todos"));
    gc().AbrirBuraco("FecharTodos");
    for (const char* lado : {"Esquerdo", "Direito", "Todos"}) EXPECT_FALSE(buraco(lado)) << lado;
}

}  // namespace
