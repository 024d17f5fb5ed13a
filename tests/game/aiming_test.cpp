/*
 * Touches are handed straight to the game controller, and the guide cell, the waiting piece and
 * the state are checked afterwards. A hold picks the column and lights its head cell; a release
 * launches the waiting piece into the lit column, so launches need a hold first. The base fixture
 * waits until a launch is possible and keeps a handle to that piece, which the controller lets go
 * of at launch. Parameterised fixtures add tables of finger positions, refusals and drop points,
 * and another sets up money and a price for delete mode, where a release deletes a piece instead.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/turn_fixture.h"

namespace {

using namespace vantorel::test;

class Aiming : public TurnTest {
protected:
    void SetUp() override {
        TurnTest::SetUp();
        ASSERT_TRUE(game().runUntil([&] { return lancavel(); }, 2));
        // Kept here because novoLosango is empty after a launch, while the checks still need to
        // follow the piece.
        espera = gc().novoLosango;
    }
    float xCabeca(int coluna) { return cabeca(coluna)->position().x; }
    // What the aiming saw, for a failure message.
    std::string situacao() {
        const auto& cells = gc().losangosFundo;
        const auto guide = std::find(cells.begin(), cells.end(), gc().losangoBrilhante);
        // The guide is given as its index in losangosFundo, or as none, followed by one digit for
        // each column head, 1 meaning blocked.
        return "state " + std::to_string(int(gc().EstadoAtual)) + ", guide on cell " +
               (guide == cells.end() ? std::string("none") : std::to_string(guide - cells.begin())) +
               ", blocked heads " + std::to_string(gc().verificador1) + std::to_string(gc().verificador2) +
               std::to_string(gc().verificador3) + std::to_string(gc().verificador4) +
               std::to_string(gc().verificador5);
    }
    // Hold then release over the field at x, straight through the controller.
    void soltarEm(float x, float y = 0.f) {
        // The default height of 0 lies inside the aiming area. The hold comes first because a
        // release without a guide launches nothing.
        gc().TouchHold({x, y, 0});
        gc().TouchUp({x, y, 0});
    }
    // Builds a label with a single animation state, started at the given fraction of its length.
    // Up to 0.8 it blocks a launch, and past that it no longer does.
    Obj rotuloCombo(float normalizado) {
        auto c = std::make_shared<plat::AnimatorController>();
        plat::AnimState s;
        s.name = "Combo_Mostrar";
        c->states = {s};
        c->defaultState = s.name;
        Obj o = game().scene().create("Combo");
        o->addComponent<plat::Animator>(c).play(s.name, 0, normalizado);
        return o;
    }
    // Sets the flag and the pieces' animations directly, without going through the button, so that
    // leaving the mode has something to undo on every piece.
    void ligarModoDeletar() {
        gc().deletando = true;
        for (Obj p : game().pieces()) jogo::setBool(jogo::filho(p, "Conteudo"), "Deletando", true);
    }
    Obj espera;
};

struct Dedo {
    const char* nome;
    float x;
    int coluna;
};

class AimingColumn : public Aiming, public ::testing::WithParamInterface<Dedo> {};

TEST_P(AimingColumn, NearestHeadByXAndTiesGoLeft) {
    gc().TouchHold({GetParam().x, 0.f, 0.f});
    EXPECT_TRUE(gc().losangoBrilhante == cabeca(GetParam().coluna)) << situacao();
}

// The two halfway points decide the tie rule: -0.31 is as far from head 1 as from head 2 and must
// give 1, and 0.31 between heads 2 and 3 must give 2. The far positions lie beyond the outer heads
// and still choose them.
INSTANTIATE_TEST_SUITE_P(Heads, AimingColumn,
                         ::testing::Values(Dedo{"FarLeft", -2.1f, 0}, Dedo{"NearFirst", -1.0f, 0},
                                           Dedo{"HalfwayTwoThree", -0.31f, 1}, Dedo{"HalfwayThreeFour", 0.31f, 2},
                                           Dedo{"OnFour", 0.62f, 3}, Dedo{"FarRight", 2.1f, 4}),
                         [](const ::testing::TestParamInfo<Dedo>& i) { return std::string(i.param.nome); });

// Compared without a tolerance on purpose: if rounding made one side nearer, the halfway cases
// above would pass or fail by distance and say nothing about ties.
TEST_F(Aiming, HalfwayIsAnExactTieInTheScene) {
    EXPECT_EQ(std::fabs(-0.31f - xCabeca(1)), std::fabs(-0.31f - xCabeca(2)));
    EXPECT_EQ(std::fabs(0.31f - xCabeca(2)), std::fabs(0.31f - xCabeca(3)));
}

// The piece in row 6 takes the head of column 2. Moving the finger over it leaves the guide on
// column 1, and the release follows the guide, not the finger's own x of 0.
TEST_F(Aiming, AFullColumnKeepsTheGuideOnTheFreeOneAndTheReleaseGoesThere) {
    pecaEm(2, 6, 9);
    gc().TouchHold({xCabeca(1), 0, 0});
    gc().TouchHold({0.f, 0, 0});
    EXPECT_TRUE(gc().losangoBrilhante == cabeca(1));
    gc().TouchUp({0.f, 0, 0});
    EXPECT_EQ(gc().EstadoAtual, Estado::Caindo);
    EXPECT_FLOAT_EQ(espera->position().x, xCabeca(1));
}

TEST_F(Aiming, HoldsOutsideTheAreaOrTheStateClearOrKeepTheGuide) {
    gc().TouchHold({0.f, 0, 0});
    gc().EstadoAtual = Estado::Pausado;
    gc().TouchHold({xCabeca(4), 0, 0});
    EXPECT_TRUE(gc().losangoBrilhante == cabeca(2));
    gc().EstadoAtual = Estado::Jogando;
    gc().deletando = true;
    gc().TouchHold({xCabeca(4), 0, 0});
    EXPECT_TRUE(gc().losangoBrilhante == cabeca(2));
    // Delete mode is still on here, yet the guide goes out: leaving the area clears it even in a
    // mode where holds inside the area change nothing.
    gc().TouchHold({0.f, 4.f, 0});
    EXPECT_FALSE(gc().losangoBrilhante);
}

struct Recusa {
    const char* nome;
    int motivo;  // 0 combo label, 1 hole animation, 2 piece still appearing
};

class AimingRefusal : public Aiming, public ::testing::WithParamInterface<Recusa> {};

// The hold comes before the obstacle, so a guide is lit and it is the release that has to refuse.
// The guide then goes out, but the combo stays at 3, where a launch that succeeds would set it to
// 0.
TEST_P(AimingRefusal, ABusyFieldTakesNoLaunchAndKeepsTheCombo) {
    gc().combo = 3;
    gc().TouchHold({0.f, 0, 0});
    switch (GetParam().motivo) {
    // Exactly 0.8 is the last point that still blocks; 0.81 already lets a launch through.
    case 0: rotuloCombo(0.8f); break;
    case 1: jogo::animador(gc().limites)->play("Direito"); break;
    case 2: jogo::animador(espera)->play("Losango_Aparecer", 0, 0.7f); break;
    }
    gc().TouchUp({0.f, 0, 0});
    EXPECT_EQ(gc().EstadoAtual, Estado::Jogando);
    EXPECT_TRUE(gc().novoLosango == espera);
    EXPECT_FALSE(gc().losangoBrilhante);
    EXPECT_EQ(gc().combo, 3);
}

INSTANTIATE_TEST_SUITE_P(Reasons, AimingRefusal,
                         ::testing::Values(Recusa{"ComboLabel", 0}, Recusa{"HoleAnimation", 1},
                                           Recusa{"StillAppearing", 2}),
                         [](const ::testing::TestParamInfo<Recusa>& i) { return std::string(i.param.nome); });

struct Lancamento {
    const char* nome;
    int motivo;  // 0 into a full column, 1 while a combo shows, 2 during a merge
};

class AimingRefused : public Aiming, public ::testing::WithParamInterface<Lancamento> {};

// A launch that cannot happen plays the error clip and the waiting piece
// swings briefly, coming back to where it waits.
TEST_P(AimingRefused, SoundsTheErrorAndShakesTheWaitingPiece) {
    const plat::Vec3 casa = espera->localPosition();
    // Here the obstacle is in place before the hold, unlike in the refusals above.
    switch (GetParam().motivo) {
    case 0: pecaEm(2, 6, 9); break;
    case 1: rotuloCombo(0.5f); break;
    case 2: gc().EstadoAtual = Estado::UnindoCombinacoes; break;
    }
    gc().TouchHold({xCabeca(2), 0, 0});
    gc().TouchUp({xCabeca(2), 0, 0});
    EXPECT_TRUE(soou(gc().acErro)) << situacao();
    EXPECT_TRUE(gc().novoLosango == espera);
    float maior = 0;
    // The swing is followed frame by frame because its end looks like its start: only the largest
    // sideways distance shows that the piece moved, and the exact comparison afterwards that it
    // came to rest within 30 frames.
    for (int f = 0; f < 30; ++f) {
        game().frames(1);
        maior = std::max(maior, std::fabs(espera->localPosition().x - casa.x));
    }
    EXPECT_GT(maior, 0.03f);
    EXPECT_EQ(espera->localPosition(), casa);
}

INSTANTIATE_TEST_SUITE_P(Reasons, AimingRefused,
                         ::testing::Values(Lancamento{"IntoAFullColumn", 0}, Lancamento{"WhileAComboShows", 1},
                                           Lancamento{"DuringAMerge", 2}),
                         [](const ::testing::TestParamInfo<Lancamento>& i) { return std::string(i.param.nome); });

TEST_F(Aiming, AComboLabelPastFourFifthsNoLongerBlocks) {
    Obj rotulo = rotuloCombo(0.5f);
    gc().TouchHold({0.f, 0, 0});
    EXPECT_FALSE(gc().losangoBrilhante);
    jogo::animador(rotulo)->play("Combo_Mostrar", 0, 0.81f);
    // The hold is repeated because the first one, made while the label still blocked, lit no
    // guide.
    soltarEm(0.f);
    EXPECT_EQ(gc().EstadoAtual, Estado::Caindo);
}

TEST_F(Aiming, LaunchDropsTheWaitingPieceIntoTheField) {
    gc().combo = 2;
    const int jogadas = gc().jogadasSequenciais;
    soltarEm(0.f);
    EXPECT_EQ(gc().EstadoAtual, Estado::Caindo);
    EXPECT_FALSE(gc().novoLosango);
    EXPECT_TRUE(gc().ultimaPeca == espera);
    EXPECT_TRUE(espera->parent() == gc().pecas);
    EXPECT_FLOAT_EQ(espera->position().y, cabeca(2)->position().y);
    EXPECT_FLOAT_EQ(espera->position().z, gc().fundo->position().z);
    const plat::RigidBody2D* corpo = jogo::corpo(espera);
    EXPECT_FALSE(corpo->isKinematic());
    // No frame has run since the release, so this is the launch speed itself, before gravity adds
    // to it.
    EXPECT_FLOAT_EQ(corpo->velocity().y, -10.f);
    EXPECT_EQ(gc().combo, 0);
    EXPECT_EQ(gc().jogadasSequenciais, jogadas + 1);
    EXPECT_FALSE(gc().losangoBrilhante);
}

// An open column under the finger is not enough: without an earlier hold there is no target, and
// the piece goes on waiting.
TEST_F(Aiming, ALaunchWithoutAGuideDoesNothing) {
    gc().TouchUp({0.f, 0, 0});
    EXPECT_EQ(gc().EstadoAtual, Estado::Jogando);
    EXPECT_TRUE(gc().novoLosango == espera);
}

struct Queda {
    const char* nome;
    int coluna;
    std::vector<plat::Vec3> pecas;  // x, y and value
    std::vector<float> x;           // the possible drop points
};

class AimingDrop : public Aiming, public ::testing::WithParamInterface<Queda> {};

// The piece is dropped a little towards the lower neighbouring column. A
// top piece off its column's line always reaches into the neighbouring ray
// on its side, so that neighbour is placed higher.
TEST_P(AimingDrop, LeansTowardsTheLowerNeighbour) {
    const Queda& q = GetParam();
    for (const plat::Vec3& p : q.pecas) {
        // The piece is made in a lattice cell and then moved, since several cases need positions
        // slightly off the column's line.
        Obj peca = pecaEm(0, 0, int(p.z));
        peca->setPosition({p.x, p.y, 0});
    }
    soltarEm(xCabeca(q.coluna));
    ASSERT_EQ(gc().EstadoAtual, Estado::Caindo);
    bool algum = false;
    // Any listed point will do, because with both neighbours lower either side is right. The
    // tolerance of 0.0001 still tells a lean of 0.02 from one of 0.025.
    for (float x : q.x) algum = algum || std::fabs(espera->position().x - x) < 1e-4f;
    EXPECT_TRUE(algum) << espera->position().x;
}

INSTANTIATE_TEST_SUITE_P(
    Leans, AimingDrop,
    ::testing::Values(
        Queda{"EmptyColumn", 2, {}, {0.f}},
        Queda{"OnLineLowerRight", 2, {{0, -1.595f, 7}, {-0.62f, -0.97f, 8}, {0.62f, -2.22f, 9}}, {0.025f}},
        Queda{"OnLineLowerLeft", 2, {{0, -1.595f, 7}, {-0.62f, -2.22f, 8}, {0.62f, -0.97f, 9}}, {-0.025f}},
        Queda{"OnLineBothLower", 2, {{0, -1.595f, 7}, {-0.62f, -2.22f, 8}, {0.62f, -2.22f, 9}}, {0.025f, -0.025f}},
        Queda{"OnLineInAHollow", 2, {{0, -1.595f, 7}, {-0.62f, -0.97f, 8}, {0.62f, -0.97f, 9}}, {0.f}},
        Queda{"OnLineOnlyLeftLower", 2, {{0, -1.595f, 7}, {-0.62f, -2.22f, 8}}, {-0.025f}},
        Queda{"OnLineOnlyRightHigher", 2, {{0, -1.595f, 7}, {0.62f, -0.97f, 9}}, {-0.025f}},
        Queda{"OffLineLowerRight", 2, {{-0.05f, -1.595f, 7}, {-0.62f, -0.97f, 8}, {0.62f, -2.22f, 9}}, {0.02f}},
        Queda{"OffLineLowerLeft", 2, {{0.05f, -1.595f, 7}, {-0.62f, -2.22f, 8}, {0.62f, -0.97f, 9}}, {-0.02f}},
        Queda{"OffLineInAHollow", 2, {{0.05f, -1.595f, 7}, {-0.62f, -0.97f, 8}, {0.62f, -0.97f, 9}}, {0.f}},
        Queda{"OffLineSecondColumnFixedPoint", 1, {{-0.57f, -0.97f, 7}, {0, -0.345f, 8}}, {-0.64f}},
        Queda{"OffLineFirstColumnKeepsItsLine", 0, {{-1.2f, -1.595f, 7}, {-0.62f, -0.97f, 8}}, {-1.22f}},
        Queda{"OffLineFifthColumnKeepsItsLine", 4, {{1.2f, -1.595f, 7}, {0.62f, -0.97f, 8}}, {1.22f}},
        Queda{"ClampedAtTheWall", 0, {{-1.225f, -1.595f, 7}, {-0.62f, -0.97f, 8}}, {-1.22f}}),
    [](const ::testing::TestParamInfo<Queda>& i) { return std::string(i.param.nome); });

// A second column whose top piece sits a little outwards reaches with its
// tip under the outer column's guide, with the third column's top piece
// higher on the other side: the launch leans off a piece that is not in
// the outer column. It still falls down the outer column and rests in its
// head cell, instead of being dropped into the pieces of the second; held
// there by the second column's piece from its first step, it ends the turn.
TEST_F(Aiming, ALaunchIntoAnOuterColumnBesideAFullOneRestsInIt) {
    for (float lado : {-1.f, 1.f}) {
        SCOPED_TRACE(lado);
        if (lado > 0) SetUp();  // a fresh game for the mirror image
        // For the left side this puts the piece at -0.642, which is 0.022 outwards from the second
        // column's line at -0.62. The values 101 and 102 differ, so the two pieces cannot combine.
        pecaEm(0, 0, 101)->setPosition({lado * 0.642f, 0.28f, 0});
        pecaEm(0, 0, 102)->setPosition({lado * 0.018f, 0.898f, 0});
        ASSERT_TRUE(game().runUntil([&] { return gc().EstadoAtual == Estado::Jogando && lancavel(); }, 5));
        espera = gc().novoLosango;
        const int coluna = lado < 0 ? 0 : 4;
        soltarEm(xCabeca(coluna));
        ASSERT_EQ(gc().EstadoAtual, Estado::Caindo);
        Obj lancada = espera;
        float maisAlto = lancada->position().y;
        ASSERT_TRUE(game().runUntil([&] {
            // The peak is taken inside the condition because the end position alone would not show
            // a piece that was thrown upwards and fell back.
            maisAlto = std::max(maisAlto, lancada->position().y);
            return gc().EstadoAtual == Estado::Jogando;
        }, 10));
        const plat::Vec3 casa = celula(coluna, 6);
        EXPECT_LT(std::hypot(lancada->position().x - casa.x, lancada->position().y - casa.y), 0.1f)
            << lancada->position().x << ", " << lancada->position().y;
        EXPECT_LT(maisAlto, casa.y + 0.05f);
    }
}

// Starts each deletion with 100 on the money label and a price of 10, so one payment leaves 90.
// Only the label is written here, so the 90 later found in the store comes from the amount on the
// screen.
class AimingDelete : public Aiming {
protected:
    void SetUp() override {
        Aiming::SetUp();
        jogo::escreverTexto(gc().dinheiroTela, "100");
        jogo::escreverTexto(gc().valorDeletar, "10");
    }
    // Leaving the mode has three parts, which can fail separately: the flag, the button's colour
    // and the animation on each piece still in the field.
    void esperaForaDoModo() {
        EXPECT_FALSE(gc().deletando);
        const plat::SpriteRenderer* imagem = jogo::sprite(jogo::filho(gc().botaoDeletarPeca, "Imagem"));
        EXPECT_EQ(imagem->color, gc().corOriginalLosangosFundo);
        for (Obj p : game().pieces()) EXPECT_FALSE(jogo::animador(jogo::filho(p, "Conteudo"))->getBool("Deletando"));
    }
    // Expects the deleted piece's value as the whole score, one payment in both label and store,
    // and a field set moving again with its combinations marked as unchecked.
    void esperaPago(int pontos) {
        EXPECT_EQ(gc().pontuacao, pontos);
        EXPECT_EQ(jogo::texto(gc().dinheiroTela), "90");
        EXPECT_EQ(game().prefs().getInt("Dinheiro"), 90);
        EXPECT_EQ(gc().EstadoAtual, Estado::Caindo);
        EXPECT_EQ(gc().balancoMagnitude, 5.f);
        EXPECT_FALSE(gc().combinacoesVerificadas);
        // Counting the spent-money labels catches a charge shown twice, which the balance alone
        // would not reveal.
        int gastos = 0;
        for (Obj o : game().scene().allObjects())
            if (o->name() == "instaciaDinheiroGasto" && jogo::texto(jogo::filho(o, 0)) == "-10") ++gastos;
        EXPECT_EQ(gastos, 1);
    }
};

TEST_F(AimingDelete, ATapOnAFieldPieceDeletesItForThePrice) {
    Obj alvo = pecaEm(2, 0, 3);
    Obj vizinha = pecaEm(1, 1, 2);
    ligarModoDeletar();
    // A running combo and a finished search are set beforehand, so that their resets can be seen;
    // from their resting values the checks would pass without any reset.
    gc().combo = 4;
    gc().combinacoesVerificadas = true;
    gc().TouchUp(celula(2, 0));
    EXPECT_FALSE(alvo);
    EXPECT_TRUE(vizinha);
    // The neighbour has to be released from its fixed place, or it could not fall into the freed
    // cell.
    EXPECT_FALSE(jogo::corpo(vizinha)->isKinematic());
    EXPECT_EQ(gc().combo, 0);
    esperaPago(3);
    esperaForaDoModo();
}

TEST_F(AimingDelete, ATapOnNothingKeepsDeleteModeAndTheMoney) {
    ligarModoDeletar();
    gc().TouchUp(celula(2, 2));
    EXPECT_FALSE(soou(gc().acErro));  // a missed deletion stays silent
    EXPECT_TRUE(gc().deletando);
    EXPECT_EQ(jogo::texto(gc().dinheiroTela), "100");
    EXPECT_EQ(gc().EstadoAtual, Estado::Jogando);
}

TEST_F(AimingDelete, ATapOnTheWaitingPieceDeletesItAndRemembersItsValue) {
    // Read before the tap, because the handle is empty once the piece is deleted.
    const int valor = GC::ValorDe(espera);
    pecaEm(2, 0, 3);
    ligarModoDeletar();
    gc().TouchUp(espera->position());
    EXPECT_FALSE(espera);
    EXPECT_EQ(gc().ultimoNovoLosango, valor);
    esperaPago(valor);
    esperaForaDoModo();
}

// Two separate conditions protect the waiting piece. The first tap comes with delete mode off; the
// second has it on but numeroMaisBaixo at 1. Neither tap may delete the piece, and the money stays
// at 100.
TEST_F(AimingDelete, TheWaitingPieceStaysOutsideDeleteModeOrBelowTheFirstLimit) {
    gc().TouchUp(espera->position());
    EXPECT_TRUE(espera);
    ligarModoDeletar();
    gc().numeroMaisBaixo = 1;
    gc().TouchUp(espera->position());
    EXPECT_TRUE(espera);
    EXPECT_EQ(jogo::texto(gc().dinheiroTela), "100");
}

}  // namespace
