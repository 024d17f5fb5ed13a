// The physics must put pieces where the rules' short probes look: on the
// cells of the background lattice.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/turn_fixture.h"

namespace {

using namespace vantorel::test;

constexpr float kTolerancia = 0.08f;
constexpr float kColunaX[] = {-1.24f, -0.62f, 0.f, 0.62f, 1.24f};
// Positions in the cell list of each column's lowest cell.
constexpr int kFundoDaColuna[] = {3, 6, 10, 13, 17};

class Lattice : public TurnTest {
protected:
    // Waits until the waiting piece may be launched and the walls are still,
    // names the piece (a name of its own keeps it out of every group) and
    // drops it over column c.
    void lancar(int c, const std::string& nome) {
        ASSERT_TRUE(game().runUntilState(Estado::Jogando, 10));
        ASSERT_TRUE(game().runUntil([&] { return lancavel() && gc().porcentagemShake <= 0; }, 2));
        gc().novoLosango->setName(nome);
        game().drop(kColunaX[c]);
        ASSERT_TRUE(game().runUntil([&] { return gc().EstadoAtual != Estado::Jogando; }, 1));
    }
    void assentar() { ASSERT_TRUE(game().runUntilState(Estado::Jogando, 10)); }

    float distancia(Obj peca, int celula) {
        const plat::Vec3 p = peca->position(), c = gc().losangosFundo[size_t(celula)]->position();
        return std::hypot(p.x - c.x, p.y - c.y);
    }
    // The cell nearest to the piece.
    int celulaDe(Obj peca) {
        int melhor = 0;
        for (int i = 1; i < int(gc().losangosFundo.size()); ++i)
            if (distancia(peca, i) < distancia(peca, melhor)) melhor = i;
        return melhor;
    }
    Obj pecaNaCelula(int celula) {
        for (Obj p : game().pieces())
            if (distancia(p, celula) < kTolerancia) return p;
        return {};
    }
};

class EmptyField : public Lattice, public ::testing::WithParamInterface<int> {};

// Columns 2 and 4 have no cell of their own until both pieces below one are
// there: their first piece slides off the floor's ridge into a neighbour's.
TEST_P(EmptyField, LaunchRestsInTheLowestReachableCell) {
    const int c = GetParam();
    lancar(c, "101");
    assentar();
    ASSERT_EQ(game().pieces().size(), 1u);
    Obj peca = game().pieces()[0];
    const int celula = celulaDe(peca);
    EXPECT_LT(distancia(peca, celula), kTolerancia);
    if (c % 2 == 0) {
        EXPECT_EQ(celula, kFundoDaColuna[c]);
    } else {
        EXPECT_TRUE(celula == kFundoDaColuna[c - 1] || celula == kFundoDaColuna[c + 1]) << celula;
    }
}

INSTANTIATE_TEST_SUITE_P(EachColumn, EmptyField, ::testing::Range(0, 5));

TEST_F(Lattice, PieceOnTwoOthersRestsInItsColumnsLowestCell) {
    lancar(0, "101");
    lancar(2, "102");
    lancar(1, "103");
    assentar();
    Obj peca = pecaNaCelula(kFundoDaColuna[1]);
    ASSERT_TRUE(peca);
    EXPECT_EQ(peca->name(), "103");
}

TEST_F(Lattice, RandomLaunchesFillEveryCell) {
    std::mt19937 colunas(11);
    for (int n = 0; game().pieces().size() < 18u; ++n) {
        ASSERT_LT(n, 40) << "the field does not fill up";
        gc().VerificarObstrucoes();
        const bool livre[] = {!gc().verificador1, !gc().verificador2, !gc().verificador3, !gc().verificador4,
                              !gc().verificador5};
        std::vector<int> livres;
        for (int c = 0; c < 5; ++c)
            if (livre[c]) livres.push_back(c);
        ASSERT_FALSE(livres.empty());
        lancar(livres[colunas() % livres.size()], std::to_string(101 + n));
        ASSERT_TRUE(game().runUntil([&] { return gc().EstadoAtual == Estado::Jogando ||
                                                 gc().EstadoAtual == Estado::FimDeJogo; }, 10));
    }
    std::set<int> ocupadas;
    for (Obj p : game().pieces()) {
        const int celula = celulaDe(p);
        EXPECT_LT(distancia(p, celula), kTolerancia) << "piece " << p->name() << " in cell " << celula;
        ocupadas.insert(celula);
    }
    EXPECT_EQ(ocupadas.size(), 18u);
}

TEST_F(Lattice, ThreeEqualNeighboursAreFoundFromAnyOfThemTwoAreNot) {
    lancar(0, "101");
    lancar(2, "102");
    lancar(1, "103");
    assentar();
    std::vector<Obj> tres = {pecaNaCelula(3), pecaNaCelula(6), pecaNaCelula(10)};
    for (Obj p : tres) {
        ASSERT_TRUE(p);
        p->setName("4");
    }
    for (Obj p : tres) {
        gc().pecaCertaCombinacaoEncontrada = false;
        gc().combinacoes = {GameControllerClassicMode::Combinacoes(p, p, 0)};
        EXPECT_TRUE(gc().HaCombinacoes(p, 0)) << "from cell " << celulaDe(p);
        EXPECT_EQ(gc().combinacoes.size(), 3u);
    }
    tres[2]->setName("5");
    gc().combinacoes = {GameControllerClassicMode::Combinacoes(tres[0], tres[0], 0)};
    EXPECT_FALSE(gc().HaCombinacoes(tres[0], 0));
}

TEST_F(Lattice, AColumnWhoseHeadIsTakenIsNotAimedAt) {
    pecaEm(2, 6, 9);
    ASSERT_TRUE(game().runUntil([&] { return lancavel(); }, 2));
    Obj espera = gc().novoLosango;
    game().drop(kColunaX[2]);
    EXPECT_EQ(gc().EstadoAtual, Estado::Jogando);
    EXPECT_TRUE(gc().novoLosango == espera);
    gc().TouchHold({kColunaX[1], 0, 0});
    EXPECT_TRUE(gc().losangoBrilhante == gc().losangosFundo[4]);
}

// Even a full field empties: nothing wedges between the walls.
TEST_F(Lattice, OpenFloorLetsEveryPieceFallOut) {
    int valor = 0;
    for (int c = 0; c < 5; ++c)
        for (int l = c % 2; l <= 6; l += 2) pecaEm(c, l, ++valor, true);
    game().seconds(0.5);
    ASSERT_EQ(game().pieces().size(), 18u);
    gc().AbrirBuraco("AbrirTodos");
    EXPECT_TRUE(game().runUntil([&] { return game().pieces().empty() && gc().excluidos->childCount() == 0; }, 8));
}

class SideHole : public Lattice, public ::testing::WithParamInterface<bool> {};

// The pieces over the open side fall first, the far corner still in its
// notch; once the hole has closed again the floor holds.
TEST_P(SideHole, LetsThePiecesAboveItFallThenClosesAgain) {
    const bool esquerdo = GetParam();
    for (int c : {0, 2, 4, 1, 3}) lancar(c, std::to_string(101 + c));
    assentar();
    ASSERT_EQ(game().pieces().size(), 5u);
    const float lado = esquerdo ? -1.f : 1.f;
    const int cantoOposto = kFundoDaColuna[esquerdo ? 4 : 0];
    gc().AbrirBuraco(esquerdo ? "AbrirEsquerdo" : "AbrirDireito");
    std::vector<std::pair<Obj, float>> antes;
    for (Obj p : game().pieces()) antes.push_back({p, p->position().x});
    ASSERT_TRUE(game().runUntil([&] { return game().pieces().size() < 5u; }, 3));
    for (auto [p, x] : antes)
        if (!p) {
            EXPECT_GT(x * lado, 0.f) << "the first piece out came from the closed side";
        }
    EXPECT_TRUE(pecaNaCelula(cantoOposto));
    ASSERT_TRUE(game().runUntil([&] { return jogo::estaVazio(gc().limites); }, 10));
    assentar();
    for (Obj p : game().pieces()) EXPECT_LT(p->position().x * lado, 0.f) << p->name();

    const int coluna = esquerdo ? 0 : 4;
    lancar(coluna, "120");
    assentar();
    Obj nova = pecaNaCelula(kFundoDaColuna[coluna]);
    ASSERT_TRUE(nova);
    EXPECT_EQ(nova->name(), "120");
}

INSTANTIATE_TEST_SUITE_P(LeftAndRight, SideHole, ::testing::Bool());

}  // namespace
