#include <map>
#include <memory>
#include <set>
#include <string>

#include "game/turn_fixture.h"
#include "rules/column_tops.h"

namespace {

using namespace vantorel::test;

class NextPiece : public TurnTest {
protected:
    // Replaces the waiting piece by a freshly generated one and returns its value.
    int gerar(int deletado = 0) {
        if (gc().novoLosango) game().scene().destroyImmediate(gc().novoLosango);
        gc().ultimoNovoLosango = deletado;
        gc().GerarNovoLosango();
        return GC::ValorDe(gc().novoLosango);
    }
    float velocidade(Obj peca) { return jogo::animador(peca)->speed; }
    // A stand-in combo label whose animation has `restante` seconds to go.
    Obj rotuloCombo(float restante) {
        auto c = std::make_shared<plat::AnimatorController>();
        plat::AnimState s;
        s.name = "Combo_Mostrar";
        s.length = restante;
        c->states = {s};
        c->defaultState = s.name;
        Obj o = game().scene().create("Combo");
        o->addComponent<plat::Animator>(c);
        return o;
    }
};

struct Sorteio {
    const char* nome;
    int numeroMaisBaixo, deletado, vezes;
    std::set<int> valores;  // every one of them shows up, and nothing else
    int raro, raroMin, raroMax;  // how often `raro` may show up
};

class NextPieceDraw : public NextPiece, public ::testing::WithParamInterface<Sorteio> {};

TEST_P(NextPieceDraw, DrawsWithinTheLimitAvoidingADeletedValue) {
    const Sorteio& s = GetParam();
    gc().numeroMaisBaixo = s.numeroMaisBaixo;
    std::map<int, int> vistos;
    for (int i = 0; i < s.vezes; ++i) ++vistos[gerar(s.deletado)];
    std::set<int> valores;
    for (auto [v, n] : vistos) valores.insert(v);
    EXPECT_EQ(valores, s.valores);
    EXPECT_GE(vistos[s.raro], s.raroMin);
    EXPECT_LE(vistos[s.raro], s.raroMax);
    EXPECT_EQ(gc().ultimoNovoLosango, 0);
}

// Once a 5 has been made, the limit is 5 in 9 generations of 100, so a 5
// comes about once in 55.
INSTANTIATE_TEST_SUITE_P(
    Limits, NextPieceDraw,
    ::testing::Values(Sorteio{"NewGame", 2, 0, 200, {1, 2}, 1, 70, 130},
                      Sorteio{"AfterAFive", 5, 0, 600, {1, 2, 3, 4, 5}, 5, 3, 25},
                      Sorteio{"AfterDeletingAThree", 4, 3, 300, {1, 2, 4}, 4, 70, 130}),
    [](const ::testing::TestParamInfo<Sorteio>& i) { return std::string(i.param.nome); });

// Column 1 would take a 3 and column 4's floor slot a 2; the deleted 3 is
// struck off, so the 2 is certain.
TEST_F(NextPiece, AfterADeletionTheValueThatFitsElsewhereIsChosen) {
    pecaEm(0, 0, 5);
    pecaEm(1, 1, 3);
    pecaEm(2, 0, 3);
    pecaEm(4, 0, 2);
    pecaEm(4, 2, 2);
    gc().numeroMaisBaixo = 4;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(gerar(3), 2);
    EXPECT_EQ(gerar(2), 3);
}

TEST_F(NextPiece, AWaitingPieceIsKeptAndOnlySaved) {
    Obj espera = gc().novoLosango;
    gc().pontuacao = 7;
    const int liberacoes = rotinas("LiberarNovoLosango");
    gc().GerarNovoLosango();
    EXPECT_TRUE(gc().novoLosango == espera);
    EXPECT_EQ(rotinas("LiberarNovoLosango"), liberacoes);
    EXPECT_EQ(game().prefs().getString("JogoSalvo").rfind("0/0/2/7/", 0), 0u);
}

struct Espera {
    const char* nome;
    float combo;              // remaining seconds of a combo label; 0 for none
    float desdeImpacto;       // seconds since the last strong impact
    float antes, depois;      // still held at `antes`, released by `depois`
};

class NextPieceRelease : public NextPiece, public ::testing::WithParamInterface<Espera> {};

TEST_P(NextPieceRelease, IsHeldUntilTheLabelOrTheImpactHasPassed) {
    const Espera& e = GetParam();
    game().seconds(0.7);  // the first piece's sound has ended
    esquecerSons();
    if (e.combo > 0) rotuloCombo(e.combo);
    gerar();
    gc().tempoUltimaColisao = e.desdeImpacto;
    Obj peca = gc().novoLosango;
    EXPECT_EQ(velocidade(peca), 0.f);
    game().seconds(e.antes);
    EXPECT_EQ(velocidade(peca), 0.f);
    EXPECT_FALSE(soou(gc().acNovaPeca));
    game().seconds(e.depois - e.antes);
    EXPECT_EQ(velocidade(peca), 1.f);
    EXPECT_TRUE(soou(gc().acNovaPeca));
}

INSTANTIATE_TEST_SUITE_P(Waits, NextPieceRelease,
                         ::testing::Values(Espera{"AtOnce", 0, 1.f, 0.f, 0.05f},
                                           Espera{"AfterARecentImpact", 0, 0.05f, 0.12f, 0.2f},
                                           Espera{"AfterTheComboLabel", 1.f, 1.f, 1.05f, 1.15f}),
                         [](const ::testing::TestParamInfo<Espera>& i) { return std::string(i.param.nome); });

// The first piece's release is still waiting when that piece is deleted and
// a newer one, held by a longer label, takes its place: the old release
// must neither let the newer piece appear nor sound.
TEST_F(NextPiece, AReleaseLeavesANewerWaitingPieceAlone) {
    game().seconds(0.7);
    esquecerSons();
    Obj curto = rotuloCombo(0.4f);
    gerar();
    game().frames(1);  // its release now waits for the short label
    game().scene().destroyImmediate(curto);
    rotuloCombo(2.f);
    gerar();
    Obj nova = gc().novoLosango;
    game().seconds(0.8);
    EXPECT_EQ(velocidade(nova), 0.f);
    EXPECT_FALSE(soou(gc().acNovaPeca));
    game().seconds(1.5);
    EXPECT_EQ(velocidade(nova), 1.f);
    EXPECT_TRUE(soou(gc().acNovaPeca));
}

struct Partilha {
    const char* nome;
    float x;                 // the shared piece, on the line between two columns
    int olhaAtraves, mantem;  // column that looks through it, column that keeps it
};

class ColumnTops : public NextPiece, public ::testing::WithParamInterface<Partilha> {};

// A piece seen by two neighbouring columns is left to one of them; the
// other sees the piece under it. The second column never gives it up.
TEST_P(ColumnTops, ASharedPieceIsLeftToOneColumn) {
    const Partilha& p = GetParam();
    Obj partilhada = pecaEm(0, 0, 1);
    partilhada->setPosition({p.x, 0.f, 0.f});
    Obj abaixo = pecaEm(0, 0, 2);
    abaixo->setPosition({p.x, -2.f, 0.f});
    const jogo::TopoColunas topo = jogo::topoDasColunas(gc());
    EXPECT_TRUE(topo[size_t(p.olhaAtraves)] == abaixo);
    EXPECT_TRUE(topo[size_t(p.mantem)] == partilhada);
}

INSTANTIATE_TEST_SUITE_P(Neighbours, ColumnTops,
                         ::testing::Values(Partilha{"OneAndTwo", -0.93f, 0, 1}, Partilha{"TwoAndThree", -0.31f, 2, 1},
                                           Partilha{"ThreeAndFour", 0.31f, 2, 3},
                                           Partilha{"FourAndFive", 0.93f, 3, 4}),
                         [](const ::testing::TestParamInfo<Partilha>& i) { return std::string(i.param.nome); });

}  // namespace
