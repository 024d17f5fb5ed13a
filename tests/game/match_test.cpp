#include <string>
#include <vector>

#include "game/turn_fixture.h"
#include "rules/neighbour_search.h"
#include "rules/search_calls.h"

namespace {

using namespace vantorel::test;

struct Casa {
    int coluna, linha, valor;
};
struct Registro {
    int peca, alvo, indice;  // pieces by their place in the layout
};
struct Grupo {
    const char* nome;
    std::vector<Casa> casas;
    int inicio;
    bool combina;
    std::vector<Registro> registros;
};

class MatchLayout : public TurnTest, public ::testing::WithParamInterface<Grupo> {};

// Records come in search order: the start, its accepted neighbours in probe
// order (the -r side, -u, +r, +u), then each neighbour's new descendants,
// depth first.
TEST_P(MatchLayout, RecordsTheGroupInSearchOrder) {
    const Grupo& g = GetParam();
    std::vector<Obj> pecas;
    for (const Casa& c : g.casas) pecas.push_back(pecaEm(c.coluna, c.linha, c.valor));
    EXPECT_EQ(buscar(pecas[size_t(g.inicio)]), g.combina);
    ASSERT_EQ(gc().combinacoes.size(), g.registros.size());
    for (size_t i = 0; i < g.registros.size(); ++i) {
        const GC::Combinacoes& r = gc().combinacoes[i];
        EXPECT_TRUE(r.peca == pecas[size_t(g.registros[i].peca)]) << "record " << i;
        EXPECT_TRUE(r.pecaAlvo == pecas[size_t(g.registros[i].alvo)]) << "record " << i;
        EXPECT_EQ(r.indice, g.registros[i].indice) << "record " << i;
    }
    EXPECT_EQ(gc().EstadoAtual, Estado::Jogando);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, MatchLayout,
    ::testing::Values(
        Grupo{"TwoTouching", {{0, 0, 2}, {1, 1, 2}}, 0, false, {{0, 0, 0}, {1, 0, 1}}},
        Grupo{"Chain", {{0, 0, 1}, {1, 1, 1}, {2, 2, 1}}, 0, true, {{0, 0, 0}, {1, 0, 1}, {2, 1, 2}}},
        Grupo{"FourSides",
              {{2, 2, 3}, {1, 3, 3}, {3, 3, 3}, {3, 1, 3}, {1, 1, 3}},
              0,
              true,
              {{0, 0, 0}, {4, 0, 1}, {3, 0, 1}, {2, 0, 1}, {1, 0, 1}}},
        Grupo{"BranchesDepthFirst",
              {{2, 2, 1}, {1, 1, 1}, {3, 3, 1}, {0, 0, 1}, {4, 4, 1}},
              0,
              true,
              {{0, 0, 0}, {1, 0, 1}, {2, 0, 1}, {3, 1, 2}, {4, 2, 2}}},
        Grupo{"OtherValueBreaksTheChain", {{0, 0, 1}, {1, 1, 2}, {2, 2, 1}}, 0, false, {{0, 0, 0}}},
        Grupo{"AgainstTheWall", {{0, 2, 4}, {0, 4, 4}, {1, 3, 4}}, 2, true, {{2, 2, 0}, {0, 2, 1}, {1, 2, 1}}}),
    [](const ::testing::TestParamInfo<Grupo>& i) { return std::string(i.param.nome); });

class Match : public TurnTest {};

// The member that, one value up, would join two pieces already of that
// value becomes record 0, and the search itself arms the merge.
TEST_F(Match, TargetIsTheMemberThatWouldJoinTheNextValue) {
    Obj a = pecaEm(1, 1, 1), b = pecaEm(2, 2, 1), c = pecaEm(3, 3, 1);
    pecaEm(4, 2, 2);
    pecaEm(4, 4, 2);
    ASSERT_TRUE(buscar(a));
    ASSERT_EQ(gc().combinacoes.size(), 3u);
    EXPECT_TRUE(gc().combinacoes[0].peca == c);
    EXPECT_TRUE(gc().combinacoes[1].peca == b && gc().combinacoes[1].pecaAlvo == c);
    EXPECT_TRUE(gc().combinacoes[2].peca == a && gc().combinacoes[2].pecaAlvo == b);
    EXPECT_EQ(gc().EstadoAtual, Estado::UnindoCombinacoes);
    EXPECT_EQ(gc().quantidadeCombinacoes, 1);
    for (Obj p : {a, b, c}) {
        EXPECT_EQ(p->name(), "1");
        EXPECT_TRUE(jogo::corpo(p)->isKinematic());
        EXPECT_FALSE(jogo::colisor(p)->enabled());
    }
}

struct Disputa {
    const char* nome;
    int vizinhosDeC;  // pieces of the next value around the third member
    int alvo;         // 0 for the first member, 2 for the third
};

class MatchTarget : public TurnTest, public ::testing::WithParamInterface<Disputa> {};

// Searched from the middle member: the larger look-ahead group wins, and on
// a tie the member listed first.
TEST_P(MatchTarget, LargerFitWinsAndTheEarlierOnATie) {
    Obj a = pecaEm(1, 1, 1), b = pecaEm(2, 2, 1), c = pecaEm(3, 3, 1);
    pecaEm(0, 0, 2);
    pecaEm(0, 2, 2);
    const Casa emVoltaDeC[] = {{4, 2, 2}, {4, 4, 2}, {2, 4, 2}};
    for (int i = 0; i < GetParam().vizinhosDeC; ++i) pecaEm(emVoltaDeC[i].coluna, emVoltaDeC[i].linha, 2);
    ASSERT_TRUE(buscar(b));
    EXPECT_TRUE(gc().combinacoes[0].peca == (GetParam().alvo == 0 ? a : c));
}

INSTANTIATE_TEST_SUITE_P(Fits, MatchTarget,
                         ::testing::Values(Disputa{"LargerGroupWins", 3, 2}, Disputa{"TieGoesToTheEarlier", 2, 0}),
                         [](const ::testing::TestParamInfo<Disputa>& i) { return std::string(i.param.nome); });

TEST_F(Match, FitCountsTheProbeItself) {
    pecaEm(0, 0, 3);
    pecaEm(1, 1, 3);
    Obj sonda = game().scene().create("3");
    sonda->setLocalRotation(45);
    sonda->setPosition(celula(2, 2));
    gc().encaixes = {GC::Combinacoes(sonda, sonda, 0)};
    EXPECT_TRUE(gc().HaEncaixe(sonda, 0));
    EXPECT_EQ(gc().encaixes.size(), 3u);

    sonda->setName("2");
    gc().encaixes = {GC::Combinacoes(sonda, sonda, 0)};
    EXPECT_FALSE(gc().HaEncaixe(sonda, 0));
    EXPECT_EQ(gc().encaixes.size(), 1u);
}

// The read-only query answers what the fit test of a renamed probe answers,
// at every free cell and for every value around, and leaves the scene as it was.
TEST_F(Match, TheFitAtAPlaceAnswersAsARenamedProbe) {
    const Casa casas[] = {{0, 0, 1}, {1, 1, 1}, {2, 0, 2}, {3, 1, 2}, {4, 0, 2}, {4, 2, 3}, {3, 3, 3}, {1, 3, 2}};
    for (const Casa& c : casas) pecaEm(c.coluna, c.linha, c.valor);
    const size_t objetos = game().scene().allObjects().size();
    jogo::BuscaVizinhos busca(game().engine());
    Obj sonda = game().scene().create("Sonda");
    sonda->setLocalRotation(45);
    int grupos = 0;
    for (int coluna = 0; coluna < 5; ++coluna)
        for (int linha = coluna % 2; linha <= 6; linha += 2) {
            bool ocupada = false;
            for (const Casa& c : casas) ocupada |= c.coluna == coluna && c.linha == linha;
            if (ocupada || (coluna % 2 == 1 && linha > 5)) continue;
            for (int v = 1; v <= 4; ++v) {
                sonda->setName(std::to_string(v));
                sonda->setPosition(celula(coluna, linha));
                jogo::BuscaVizinhos outra(game().engine());
                const size_t esperado = jogo::tamanhoEncaixe(gc(), outra, sonda);
                EXPECT_EQ(busca.encaixeEm(celula(coluna, linha).xy(), v), esperado)
                    << "cell " << coluna << "," << linha << " value " << v;
                grupos += esperado > 0;
            }
        }
    game().scene().destroyImmediate(sonda);
    EXPECT_GE(grupos, 4);  // the layout does offer groups to find
    EXPECT_EQ(game().scene().allObjects().size(), objetos);
    for (size_t i = 0; i < std::size(casas); ++i)
        EXPECT_EQ(game().pieces()[i]->name(), std::to_string(casas[i].valor));
}

TEST_F(Match, ASearchFromAVanishedPieceFindsNothing) {
    Obj a = pecaEm(0, 0, 1);
    pecaEm(1, 1, 1);
    pecaEm(2, 2, 1);
    game().scene().destroyImmediate(a);
    EXPECT_FALSE(buscar(a));
    EXPECT_EQ(gc().combinacoes.size(), 1u);
    gc().encaixes = {GC::Combinacoes(a, a, 0)};
    EXPECT_FALSE(gc().HaEncaixe(a, 0));
    EXPECT_EQ(gc().encaixes.size(), 1u);
}

// Probes are remembered within one search only: the next search sees the
// field as it is by then.
TEST_F(Match, EachSearchSeesTheFieldAsItIsNow) {
    Obj a = pecaEm(1, 1, 1);
    pecaEm(2, 2, 1);
    Obj longe = pecaEm(4, 4, 1);
    EXPECT_FALSE(jogo::procurarCombinacao(gc(), a));
    longe->setPosition(celula(3, 3));
    EXPECT_TRUE(jogo::procurarCombinacao(gc(), a));
    EXPECT_EQ(gc().combinacoes.size(), 3u);
}

}  // namespace
