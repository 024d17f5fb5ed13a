/*
 * Drives the controller's score, price and reward code by direct calls, with only the objects that
 * code touches. Each fixture test sets pontuacao or the money text, calls a Print method and reads
 * the label, colour or animator flag it leaves behind. The controller is disabled and no frames
 * run, so nothing moves unless a test calls it, and deltaTime has the fixed value from SetUp. The
 * rounding test needs no scene at all.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/game_controller.h"
#include "core/scene_access.h"
#include "scene/anim_builders.h"
#include "support/engine_fixture.h"

namespace {

using GC = GameControllerClassicMode;
using plat::ObjRef;

// Digits are cut, not rounded: 1999 gives 1900 and 999 gives 990. Below 100 the units still go, so
// 9 gives 0 and 15 gives 10.
TEST(Arredondar, KeepsTwoSignificantDigitsFromOneHundredOn) {
    const std::pair<int, int> casos[] = {{0, 0},         {9, 0},          {15, 10},        {999, 990},
                                         {1000, 1000},   {1999, 1900},    {9999, 9900},    {10000, 10000},
                                         {12345, 12000}, {99999, 99000},  {100000, 100000}, {123456, 120000},
                                         {999999, 990000}};
    for (auto [valor, esperado] : casos) EXPECT_EQ(GC::Arredondar(valor), esperado) << valor;
}

// Has two states and no transitions, so "fade" can be set and read back without moving the
// animator, and a state changes only through play.
std::shared_ptr<plat::AnimatorController> botaoComEstados() {
    auto c = std::make_shared<plat::AnimatorController>();
    c->defaultState = "Vazio";
    c->states = {conteudo::anim::estado("Vazio", 1), conteudo::anim::estado("Aparecer", 1)};
    c->bools = {{"fade", false}};
    return c;
}

// A bare controller with only the displays and buttons the score code reads.
class ScoreTest : public plat::test::EngineTest {
protected:
    void SetUp() override {
        gc = &scene().create("GameController")->addComponent<GC>();
        gc->enabled = false;  // no start-up or frame step; routines and direct calls only
        gc->pontuacaoTela = display("pontuacaoTela");
        gc->dinheiroTela = display("dinheiroTela");
        jogo::escreverTexto(gc->dinheiroTela, "0");
        gc->valorDeletar = display("valorDeletar");
        gc->valorRecompensa = display("valorRecompensa");
        gc->botaoDeletarPeca = scene().create("botaoDeletarPeca");
        s1 = scene().create("S1", gc->botaoDeletarPeca);
        s2 = scene().create("S2", s1);
        s1->addComponent<plat::SpriteRenderer>().color = {10, 20, 30, 255};
        s2->addComponent<plat::SpriteRenderer>().color = {40, 50, 60, 255};
        gc->botaoRecompensa = scene().create("botaoRecompensa");
        gc->botaoRecompensa->addComponent<plat::Animator>(botaoComEstados());
        gc->botaoCompartilharCenario = scene().create("botaoCompartilharCenario");
        gc->botaoCompartilharCenario->addComponent<plat::Animator>(botaoComEstados());
        engine().time().deltaTime = 1.0f / 60;
    }
    ObjRef display(const std::string& nome) {
        ObjRef o = scene().create(nome);
        o->addComponent<plat::TextLabel>();
        return o;
    }
    GC* gc = nullptr;
    ObjRef s1, s2;
};

TEST_F(ScoreTest, PriceAndRewardFollowTheScore) {
    struct Caso {
        int pontuacao;
        const char* preco;
        const char* recompensa;
    };
    // The cases fit five times the score for the price, at least 10, and seven times for the
    // reward, both cut as Arredondar does: 250 gives 1250 and 1750, shown as 1200 and 1700.
    const Caso casos[] = {{0, "10", "0"},     {3, "10", "20"},      {4, "20", "20"},     {20, "100", "140"},
                          {100, "500", "700"}, {150, "750", "1000"}, {250, "1200", "1700"}};
    for (const Caso& c : casos) {
        gc->pontuacao = c.pontuacao;
        gc->PrintValorDeletar();
        gc->PrintValorRecompensa();
        EXPECT_EQ(jogo::texto(gc->valorDeletar), c.preco) << c.pontuacao;
        EXPECT_EQ(jogo::texto(gc->valorRecompensa), c.recompensa) << c.pontuacao;
    }
}

TEST_F(ScoreTest, RewardOnScreenKeepsItsAmount) {
    gc->pontuacao = 100;
    gc->PrintValorRecompensa();
    // Out of Vazio the reward is already on offer, so the later score of 150 must not turn its 700
    // into 1000.
    jogo::animador(gc->botaoRecompensa)->play("Aparecer");
    gc->pontuacao = 150;
    gc->PrintValorRecompensa();
    EXPECT_EQ(jogo::texto(gc->valorRecompensa), "700");
}

TEST_F(ScoreTest, DeleteButtonDimsWhenUnaffordableOrAfterTheContinue) {
    struct Caso {
        const char* dinheiro;
        bool continuou;
        uint8_t alfa;
    };
    // Having exactly the price is enough, 99 is one short, and after a continue even 100000 does
    // not light the button.
    const Caso casos[] = {{"100", false, 255}, {"99", false, 130}, {"100000", true, 130}, {"0", false, 130}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dinheiro);
        gc->pontuacao = 20;  // price 100
        gc->continuou = c.continuou;
        jogo::escreverTexto(gc->dinheiroTela, c.dinheiro);
        gc->PrintValorDeletar();
        const plat::Color32 cor1 = jogo::sprite(s1)->color, cor2 = jogo::sprite(s2)->color;
        EXPECT_EQ(cor1, (plat::Color32{10, 20, 30, c.alfa}));
        EXPECT_EQ(cor2, (plat::Color32{40, 50, 60, c.alfa}));
        EXPECT_EQ(jogo::rotulo(gc->valorDeletar)->color, cor2);
    }
}

TEST_F(ScoreTest, ScoreDisplayRisesToTheScoreWithoutOvershooting) {
    gc->pontuacaoAux = 10;
    gc->pontuacao = 20;
    int anterior = 10, quadros = 0;
    // The limit of 1000 ends the loop if the display never arrives. At 60 frames a second, 2 s is
    // 120 calls, and one more is allowed.
    while (gc->pontuacaoAux != 20.f && quadros < 1000) {
        gc->PrintPontuacao();
        ++quadros;
        const int mostrado = std::stoi(jogo::texto(gc->pontuacaoTela));
        EXPECT_GE(mostrado, anterior);
        EXPECT_LE(mostrado, 20);
        anterior = mostrado;
    }
    EXPECT_LE(quadros, 121);  // the step reaches the whole gap within 2 s of game time
    EXPECT_EQ(jogo::texto(gc->pontuacaoTela), "20");
    EXPECT_GT(gc->pontuacaoTempo, 0.f);
    // The timer still runs on the call that closes the gap; the next call, with no gap left, sets
    // it to 0.
    gc->PrintPontuacao();
    EXPECT_EQ(gc->pontuacaoTempo, 0.f);
}

TEST_F(ScoreTest, ShareButtonFadesInPastHalfTheBestScore) {
    engine().prefs().setInt("MelhorPontuacao", 100);
    // Exactly half of 100 is not enough. The displayed score is set equal to the real one, so the
    // result does not depend on counting up.
    for (auto [pontuacao, fade] : {std::pair{50, false}, std::pair{51, true}}) {
        gc->pontuacao = pontuacao;
        gc->pontuacaoAux = float(pontuacao);
        gc->PrintPontuacao();
        EXPECT_EQ(jogo::animador(gc->botaoCompartilharCenario)->getBool("fade"), fade) << pontuacao;
    }
}

}  // namespace
