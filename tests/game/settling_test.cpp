/*
 * Exercises the check that decides whether the pile is moving, has to be searched for groups, or
 * ends the turn. Tests place pieces on the lattice, set velocities by hand and call
 * ChecarSePecasParadas directly, so no physics changes a speed in between. A search fills
 * combinacoes and may arm UnindoCombinacoes; a rest without a group returns to Jogando or, on a
 * full field, goes to FimDeJogo. The flag combinacoesVerificadas marks a rest as dealt with, so
 * tests set it to false to have the rest looked at again.
 */
#include <string>
#include <vector>

#include "game/turn_fixture.h"

namespace {

using namespace vantorel::test;

class Settling : public TurnTest {
protected:
    void mover(Obj peca, plat::Vec2 v) { jogo::corpo(peca)->setVelocity(v); }
    // Three equal pieces in a rising diagonal from the cell.
    void trio(int coluna, int linha, int valor, Obj* pecas) {
        // Steps one column and one row at a time, which are neighbouring cells on this lattice, so
        // equal values form a group. pecas must have room for three.
        for (int i = 0; i < 3; ++i) pecas[i] = pecaEm(coluna + i, linha + i, valor);
    }
    bool noGrupo(Obj peca) {
        for (const GC::Combinacoes& c : gc().combinacoes)
            if (c.peca == peca) return true;
        return false;
    }
};

struct Rapidez {
    const char* nome;
    float v;
    bool movendo;
};

class SettlingSpeed : public Settling, public ::testing::WithParamInterface<Rapidez> {};

TEST_P(SettlingSpeed, OnlyFasterThanTwoHundredthsCountsAsMoving) {
    Obj p = pecaEm(2, 0, 4);
    mover(p, {GetParam().v, 0});
    // A marker value: a moving piece resets the timer to 0, while a slow one leaves the 5
    // untouched.
    gc().tempoPecasParadas = 5;
    gc().ChecarSePecasParadas();
    EXPECT_EQ(gc().combinacoesVerificadas, !GetParam().movendo);
    EXPECT_EQ(gc().tempoPecasParadas, GetParam().movendo ? 0.f : 5.f);
    EXPECT_EQ(gc().ordemQueda.size(), GetParam().movendo ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Threshold, SettlingSpeed,
                         ::testing::Values(Rapidez{"Exactly", 0.02f, false}, Rapidez{"JustAbove", 0.021f, true}),
                         [](const ::testing::TestParamInfo<Rapidez>& i) { return std::string(i.param.nome); });

struct Impacto {
    const char* nome;
    plat::Vec3 lugar;    // the struck piece
    bool abaixoU, abaixoR;  // pieces under its -u and -r probes
    float v;
    bool buraco;          // a hole animation is playing
    bool busca;           // a search started from it
    bool pendente;        // it is kept for the next frame
};

class SettlingImpact : public Settling, public ::testing::WithParamInterface<Impacto> {};

// A struck piece is searched from as soon as it has slowed down, if it sits
// on the two pieces below it (one is enough against a side wall).
TEST_P(SettlingImpact, IsSearchedOnceSlowAndSupported) {
    const Impacto& i = GetParam();
    Obj batida = pecaEm(0, 0, 4);
    batida->setPosition(i.lugar);
    const plat::Vec3 u = batida->up(), r = batida->right();
    // Centre distance to a supporting piece, close enough to be met by the probe that covers 0.8
    // to 1.0 along the axis.
    const float d = 0.88f;
    if (i.abaixoU) pecaEm(0, 0, 5)->setPosition(i.lugar - u * d);
    if (i.abaixoR) pecaEm(0, 0, 6)->setPosition(i.lugar - r * d);
    // One piece that keeps moving rules out the search made at rest, so any group found comes from
    // the struck piece.
    Obj outra = pecaEm(4, 6, 7);
    mover(outra, {0, -1});
    mover(batida, {0, -i.v});
    if (i.buraco) jogo::animador(gc().limites)->play("Esquerdo");
    gc().combinacoes.clear();
    gc().tempoPecasParadas = 5;
    gc().colidiu = batida;
    gc().ChecarSePecasParadas();
    // The first entry is the piece the search began with, so a search from elsewhere does not
    // count.
    EXPECT_EQ(!gc().combinacoes.empty() && gc().combinacoes[0].peca == batida, i.busca);
    EXPECT_EQ(gc().colidiu == batida, i.pendente);
    EXPECT_EQ(gc().tempoPecasParadas, 5.f) << "moving pieces wait while a contact is pending";
}

// The limits are a speed of 0.1 and an x of 0.95 either way. Too fast keeps the contact for a
// later frame, whereas missing support or an open hole drops it without a search. At the wall, a
// piece under the -u probe is enough alone, but one under -r is not.
INSTANTIATE_TEST_SUITE_P(
    Contacts, SettlingImpact,
    ::testing::Values(Impacto{"StillTooFast", {0, -1.6f, 0}, true, true, 0.11f, false, false, true},
                      Impacto{"SlowAndSupported", {0, -1.6f, 0}, true, true, 0.1f, false, true, false},
                      Impacto{"OnlyOneSupport", {0, -1.6f, 0}, true, false, 0.f, false, false, false},
                      Impacto{"AgainstTheRightWall", {0.95f, -1.6f, 0}, true, false, 0.f, false, true, false},
                      Impacto{"JustInsideTheWall", {0.94f, -1.6f, 0}, true, false, 0.f, false, false, false},
                      Impacto{"AgainstTheLeftWall", {-0.95f, -1.6f, 0}, true, false, 0.f, false, true, false},
                      Impacto{"WallButNoPieceBelow", {0.95f, -1.6f, 0}, false, true, 0.f, false, false, false},
                      Impacto{"WhileAHoleOpens", {0, -1.6f, 0}, true, true, 0.f, true, false, false}),
    [](const ::testing::TestParamInfo<Impacto>& i) { return std::string(i.param.nome); });

TEST_F(Settling, ASlowStruckPieceInAGroupArmsTheMerge) {
    Obj esquerda = pecaEm(0, 0, 2);
    pecaEm(2, 0, 2);
    Obj topo = pecaEm(1, 1, 2);
    // The top piece touches both lower ones, so three twos make one group although the lower two
    // are two columns apart.
    gc().colidiu = topo;
    gc().ChecarSePecasParadas();
    EXPECT_EQ(gc().EstadoAtual, Estado::UnindoCombinacoes);
    EXPECT_EQ(gc().quantidadeCombinacoes, 1);
    EXPECT_FALSE(gc().colidiu);
    EXPECT_FALSE(jogo::colisor(esquerda)->enabled());
}

TEST_F(Settling, AVanishedStruckPieceCountsAsNone) {
    Obj batida = pecaEm(2, 0, 4);
    Obj outra = pecaEm(0, 0, 5);
    mover(outra, {0, -1});
    gc().colidiu = batida;
    game().scene().destroyImmediate(batida);
    // With a live struck piece the 5 would be kept; the reset to 0 shows that the destroyed one no
    // longer holds back the moving-pile branch.
    gc().tempoPecasParadas = 5;
    gc().ChecarSePecasParadas();
    EXPECT_EQ(gc().tempoPecasParadas, 0.f);
}

struct Sacudida {
    const char* nome;
    float v;
    bool cancela;
};

class SettlingShake : public Settling, public ::testing::WithParamInterface<Sacudida> {};

TEST_P(SettlingShake, DeleteModeEndsOnlyWhenThePileIsShakenUp) {
    Obj p = pecaEm(2, 0, 4);
    gc().deletando = true;
    jogo::filho(jogo::filho(p, "Conteudo"), "X")->setActive(true);
    mover(p, {0, -GetParam().v});
    gc().ChecarSePecasParadas();
    EXPECT_EQ(gc().deletando, !GetParam().cancela);
    if (GetParam().cancela) {
        EXPECT_FALSE(jogo::animador(jogo::filho(p, "Conteudo"))->getBool("Deletando"));
        EXPECT_FALSE(jogo::animador(jogo::filho(gc().novoLosango, "Conteudo"))->getBool("Deletando"));
    }
}

// 0.3 is the first speed here that cancels; 0.29 is ordinary settling, although well above the
// 0.02 past which a piece counts as moving.
INSTANTIATE_TEST_SUITE_P(Speeds, SettlingShake,
                         ::testing::Values(Sacudida{"Settling", 0.29f, false}, Sacudida{"ShakenUp", 0.3f, true}),
                         [](const ::testing::TestParamInfo<Sacudida>& i) { return std::string(i.param.nome); });

TEST_F(Settling, AResolvedRestStaysQuietFrameAfterFrame) {
    pecaEm(2, 0, 4);
    Obj espera = gc().novoLosango;
    const int rotinasAntes = int(gc().routineNames().size());
    for (int i = 0; i < 5; ++i) gc().ChecarSePecasParadas();
    EXPECT_EQ(gc().EstadoAtual, Estado::Jogando);
    EXPECT_TRUE(gc().novoLosango == espera);
    EXPECT_EQ(int(gc().routineNames().size()), rotinasAntes);
}

TEST_F(Settling, ARestWithoutAGroupEndsTheTurn) {
    Obj p = pecaEm(2, 0, 4);
    // Removing the waiting piece makes the one spawned at the end of the turn visible to the test.
    game().scene().destroyImmediate(gc().novoLosango);
    gc().combinacoesVerificadas = false;
    const int shakes = rotinas("PrecisaShake"), parciais = rotinas("FimDeJogoParcial");
    gc().ChecarSePecasParadas();
    EXPECT_EQ(gc().EstadoAtual, Estado::Jogando);
    EXPECT_TRUE(gc().combinacoesVerificadas);
    EXPECT_TRUE(gc().novoLosango);
    EXPECT_FALSE(jogo::corpo(p)->isKinematic());
    EXPECT_EQ(rotinas("PrecisaShake"), shakes + 1);
    EXPECT_EQ(rotinas("FimDeJogoParcial"), parciais + 1);
}

TEST_F(Settling, AFullFieldAtRestEndsTheGame) {
    int valor = 0;
    // Even columns use rows 0, 2, 4, 6 and odd ones 1, 3, 5, so 4 + 3 + 4 + 3 + 4 fills all 18
    // cells. The values all differ, which leaves no group to merge.
    for (int c = 0; c < 5; ++c)
        for (int l = c % 2; l <= 6; l += 2) pecaEm(c, l, ++valor);
    ASSERT_EQ(game().pieces().size(), 18u);
    gc().combinacoesVerificadas = false;
    gc().ChecarSePecasParadas();
    EXPECT_EQ(gc().EstadoAtual, Estado::FimDeJogo);
}

struct Ordem {
    const char* nome;
    int ultima;    // 0 none, 1 the group of twos, 2 the group of sevens
    int escolhido; // 0 ones, 1 twos, 2 sevens
};

class SettlingOrder : public Settling, public ::testing::WithParamInterface<Ordem> {};

// At rest the recorded pieces are searched in the fall order: the last
// launched or merged piece first, then by value from 1 to 6.
TEST_P(SettlingOrder, TheFallOrderDecidesWhichGroupMergesFirst) {
    Obj uns[3], dois[3], setes[3];
    trio(0, 0, 2, dois);
    trio(2, 0, 1, uns);
    trio(0, 4, 7, setes);
    gc().EstadoAtual = Estado::Caindo;
    gc().ultimaPeca = GetParam().ultima == 1 ? dois[2] : GetParam().ultima == 2 ? setes[1] : Obj{};
    for (Obj* g : {dois, setes, uns})
        for (int i = 0; i < 3; ++i) gc().AdicionarListaOrdemDeQueda(g[i]);
    gc().combinacoesVerificadas = false;
    gc().ChecarSePecasParadas();
    EXPECT_EQ(gc().EstadoAtual, Estado::UnindoCombinacoes);
    Obj* esperado[] = {uns, dois, setes};
    EXPECT_TRUE(noGrupo(esperado[GetParam().escolhido][0]));
}

INSTANTIATE_TEST_SUITE_P(Groups, SettlingOrder,
                         ::testing::Values(Ordem{"LastPieceFirst", 1, 1}, Ordem{"LowestValueOtherwise", 0, 0},
                                           Ordem{"HighValuesOnlyFromTheLastPiece", 2, 2}),
                         [](const ::testing::TestParamInfo<Ordem>& i) { return std::string(i.param.nome); });

TEST_F(Settling, SevensAloneAreNotSearchedAtRest) {
    Obj setes[3];
    trio(0, 0, 7, setes);
    // The order holds values 1 to 6 plus the last piece. None of these is made the last piece, so
    // the sevens drop out and the group stays unmerged.
    for (Obj p : setes) gc().AdicionarListaOrdemDeQueda(p);
    gc().combinacoesVerificadas = false;
    gc().ChecarSePecasParadas();
    EXPECT_EQ(gc().EstadoAtual, Estado::Jogando);
}

// Each recording rebuilds the order from the list as it was: values 1 to
// 6, each walked from the latest entry back; the last piece goes in front.
TEST_F(Settling, FallOrderIsByValueLatestFirstWithTheLastPieceInFront) {
    Obj tres = pecaEm(0, 0, 3), umA = pecaEm(1, 1, 1), dois = pecaEm(2, 0, 2), umB = pecaEm(3, 1, 1),
        sete = pecaEm(4, 0, 7), some = pecaEm(2, 2, 1);
    gc().ultimaPeca = tres;
    gc().ordemQueda = {tres, umA, some, dois, sete};
    game().scene().destroyImmediate(some);
    // Values of 1 are walked from the back: umB, then umA, with the destroyed some skipped; dois
    // follows, and sete falls out. tres leads as the last piece.
    gc().AdicionarListaOrdemDeQueda(umB);
    const std::vector<Obj> primeira = {tres, umB, umA, dois};
    EXPECT_EQ(gc().ordemQueda, primeira);
    // umA is now recorded a second time. The walk meets the new entry first and ignores the older,
    // so umA moves ahead of umB.
    gc().AdicionarListaOrdemDeQueda(umA);
    const std::vector<Obj> segunda = {tres, umA, umB, dois};
    EXPECT_EQ(gc().ordemQueda, segunda);
}

TEST_F(Settling, AfterAContinueTheFieldEmptiesBeforeTheTurnCanEnd) {
    Obj p = pecaEm(2, 0, 4);
    game().scene().destroyImmediate(gc().novoLosango);
    gc().contabilizar = false;
    gc().combinacoesVerificadas = false;
    gc().ChecarSePecasParadas();
    // Three calls are needed: the first finds a piece and waits in Caindo, the second finds the
    // field empty and only sets contabilizar again, and the third ends the turn and spawns.
    EXPECT_FALSE(gc().contabilizar);
    EXPECT_EQ(gc().EstadoAtual, Estado::Caindo);
    EXPECT_FALSE(gc().novoLosango);
    game().scene().destroyImmediate(p);
    gc().ChecarSePecasParadas();
    EXPECT_TRUE(gc().contabilizar);
    EXPECT_FALSE(gc().novoLosango);
    gc().ChecarSePecasParadas();
    EXPECT_EQ(gc().EstadoAtual, Estado::Jogando);
    EXPECT_TRUE(gc().novoLosango);
}

TEST_F(Settling, AFinishedHoleAnimationClosesAtRest) {
    plat::Animator* buracos = jogo::animador(gc().limites);
    gc().AbrirBuraco("AbrirTodos");
    // The start time is a fraction of the animation, so 0.99 is still running and 1 is finished;
    // only then is the bool cleared.
    buracos->play("Todos", 0, 0.99f);
    gc().ChecarSePecasParadas();
    EXPECT_TRUE(buracos->getBool("Todos"));
    buracos->play("Todos", 0, 1.f);
    gc().ChecarSePecasParadas();
    EXPECT_FALSE(buracos->getBool("Todos"));
}

TEST_F(Settling, ColumnHeadsAreObstructedByPiecesInTheirCells) {
    // The heads of columns 1 and 4 are rows 5 and 6, matching verificador2 and verificador5. Row 4
    // of column 2 is one cell below its head, so verificador3 stays false.
    pecaEm(1, 5, 4);
    pecaEm(4, 6, 5);
    pecaEm(2, 4, 6);
    gc().VerificarObstrucoes();
    EXPECT_FALSE(gc().verificador1);
    EXPECT_TRUE(gc().verificador2);
    EXPECT_FALSE(gc().verificador3);
    EXPECT_FALSE(gc().verificador4);
    EXPECT_TRUE(gc().verificador5);
}

}  // namespace
