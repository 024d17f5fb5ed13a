/*
 * Checks how a game ends, either on a full field or early, when the player has no move left.
 * GameOverTest builds by hand a controller with the labels, animators and buttons these paths
 * touch, then disables it. The tests therefore call its methods or start its routines themselves,
 * and read the outcome from preferences, labels, animator parameters and the captured log.
 * EarlyEndTest adds column heads and solid boxes for the check that probes the columns.
 * Table-driven tests run all their cases on one fixture, so a pass has to set back what the
 * previous one changed before it acts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/game_controller.h"
#include "core/scene_access.h"
#include "pieces/piece_layer.h"
#include "platform/log.h"
#include "platform/physics/layers.h"
#include "support/engine_fixture.h"
#include "timecheck/tempo.h"

namespace {

using GC = GameControllerClassicMode;
using plat::Color32;
using plat::ObjRef;

// The list must not be empty, since its first name becomes the default state. Every animator gets
// the same parameters, and "Abrir" exists both as a bool and as an int: the tests read the bool on
// botaoMaisJogos and the int on gameOverTela.
std::shared_ptr<plat::AnimatorController> estados(std::vector<std::string> nomes) {
    auto c = std::make_shared<plat::AnimatorController>();
    c->defaultState = nomes.front();
    c->bools = {{"Mostrar", false}, {"fade", false}, {"Abrir", false}};
    c->ints = {{"Abrir", 0}};
    for (const std::string& n : nomes) {
        plat::AnimState s;
        s.name = n;
        c->states.push_back(s);
    }
    return c;
}

// The samples are silence; the name is what lets a test tell which clip was chosen.
plat::AudioClipRef clipe(const char* nome) {
    auto c = std::make_shared<plat::AudioClip>();
    c->name = nome;
    c->samples.assign(4410, 0.f);
    return c;
}

// A bare controller with the displays, screens and buttons the end of a game touches.
class GameOverTest : public plat::test::EngineTest {
protected:
    void SetUp() override {
        // The sink captures this fixture, so it must not outlive it; TearDown takes it out again.
        plat::setLogSink([this](std::string_view l) { log.emplace_back(l); });
        gc = &scene().create("GameController")->addComponent<GC>();
        gc->enabled = false;  // routines and direct calls only
        // These amounts are inputs to the expectations below: awards are added to 480, and a
        // deletion costing 10 counts as affordable or not against the money label.
        gc->dinheiroTela = display("dinheiroTela", "480");
        gc->valorDeletar = display("valorDeletar", "10");
        gc->dinheiroTelaGameOver = display("dinheiroTelaGameOver", "");
        gc->pecas = scene().create("pecas");
        // "Vazio" comes first and so is the default; "Mostrando" is there for the test that puts
        // the reward offer on screen.
        gc->botaoRecompensa = animado("botaoRecompensa", {"Vazio", "Mostrando"});
        gc->botaoCompartilharCenario = animado("botaoCompartilharCenario", {"Vazio"});
        gc->botaoMaisJogos = animado("botaoMaisJogos", {"Vazio"});
        gc->gameOverTela = animado("gameOverTela", {"Vazio", "GameOver_Continuar"});
        gc->botaoContinuarGameOver = scene().create("botaoContinuarGameOver");
        gc->botaoContinuarGameOver->addComponent<plat::BoxCollider2D>();
        gc->botaoContinuarGameOver->addComponent<plat::SpriteRenderer>();
        // The icon has to be child 0 of the button, because the continue test reads its colour by
        // that index.
        scene().create("Icone", gc->botaoContinuarGameOver)->addComponent<plat::SpriteRenderer>();
        gc->efeitosSonoros = scene().create("efeitosSonoros");
        gc->efeitosSonoros->addComponent<plat::AudioSource>();
        gc->acFimDeJogo = clipe("fim");
        gc->acFimDeJogoMelhor = clipe("fimMelhor");
        gc->relogio = scene().create("relogio");
        tempo = &gc->relogio->addComponent<Tempo>();
        tempo->enabled = false;  // no network; tests set the verdict
        engine().prefs().setInt("Som", 1);
        // A save is stored up front so that a test can see the end of the game replace it.
        engine().prefs().setString("JogoSalvo", "0/0/2/5/0/480/10/0/1/");
    }
    void TearDown() override { plat::setLogSink(nullptr); }

    ObjRef display(const std::string& nome, const std::string& texto) {
        ObjRef o = scene().create(nome);
        o->addComponent<plat::TextLabel>().text = texto;
        return o;
    }
    ObjRef animado(const std::string& nome, std::vector<std::string> nomes) {
        ObjRef o = scene().create(nome);
        o->addComponent<plat::Animator>(estados(std::move(nomes)));
        return o;
    }
    // Bare objects without colliders are enough here, because FimDeJogo is tested on the number of
    // children alone.
    void pecasNoCampo(int n) {
        for (int i = 0; i < n; ++i) scene().create("1", gc->pecas);
    }
    plat::Animator& anim(ObjRef o) { return *jogo::animador(o); }
    // Counts the running routines of that name, so a test can tell a routine that renews itself
    // (1) from one that has ended (0) or piled up (2 or more).
    int rotinas(const std::string& nome) {
        int n = 0;
        for (const std::string& r : gc->routineNames()) n += r == nome;
        return n;
    }

    GC* gc = nullptr;
    Tempo* tempo = nullptr;
    std::vector<std::string> log;
};

TEST_F(GameOverTest, OnlyExactlyEighteenPiecesFillTheField) {
    // 19 is included to show that the rule is equality, not "18 or more".
    for (int n : {0, 16, 17, 18, 19}) {
        // Loops over a copy, because destroying a piece changes the child list being walked.
        for (ObjRef p : std::vector<ObjRef>(gc->pecas->children())) scene().destroyImmediate(p);
        pecasNoCampo(n);
        EXPECT_EQ(gc->FimDeJogo(), n == 18) << n;
    }
}

TEST_F(GameOverTest, GameOverStoresTheAwardAndABestOnlyWhenStrictlyGreater) {
    struct Caso {
        int melhorAntes, pontos, melhorDepois;
        const char* som;
    } casos[] = {{299, 300, 300, "fimMelhor"}, {300, 300, 300, "fim"}, {301, 300, 301, "fim"}, {0, 0, 0, "fim"}};
    // A best of 299 beaten by 300 is stored and plays the record clip. Reaching 300 again, or
    // ending with 0 against 0, is no record.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.melhorAntes);
        engine().prefs().setInt("MelhorPontuacao", c.melhorAntes);
        gc->pontuacao = c.pontos;
        // The previous case left the controller in FimDeJogo, so each one starts again from a
        // falling piece.
        gc->EstadoAtual = Estado::Caindo;
        jogo::comp<plat::AudioSource>(gc->efeitosSonoros)->stop();

        gc->ChamarGameOver();

        EXPECT_EQ(engine().prefs().getInt("MelhorPontuacao"), c.melhorDepois);
        EXPECT_EQ(jogo::comp<plat::AudioSource>(gc->efeitosSonoros)->clip->name, c.som);
        // 300 points give 480 + 3000 = 3480 in each of the first three cases: the award is not
        // added to the sum stored by the case before.
        EXPECT_EQ(engine().prefs().getInt("Dinheiro"), 480 + 10 * c.pontos);
        EXPECT_EQ(jogo::texto(gc->dinheiroTela), "480");  // the restart counts the label up
        EXPECT_EQ(gc->dinheiroAlvoFimDeJogo, 10 * c.pontos);
        EXPECT_EQ(engine().prefs().getString("JogoSalvo"), "");
        EXPECT_EQ(gc->EstadoAtual, Estado::FimDeJogo);
        EXPECT_EQ(anim(gc->gameOverTela).getInteger("Abrir"), 1);
        EXPECT_FALSE(anim(gc->botaoRecompensa).getBool("Mostrar"));
        EXPECT_FALSE(anim(gc->botaoCompartilharCenario).getBool("fade"));
    }
}

TEST_F(GameOverTest, MoreGamesOpensOnlyAfterMoreThanFiveGames) {
    for (int partidas : {5, 6}) {
        engine().prefs().setInt("PartidasJogadas", partidas);
        // Closed again before each call, so an open button can only come from this pass.
        anim(gc->botaoMaisJogos).setBool("Abrir", false);
        gc->ChamarGameOver();
        EXPECT_EQ(anim(gc->botaoMaisJogos).getBool("Abrir"), partidas > 5) << partidas;
    }
}

TEST_F(GameOverTest, MoneyCountsUpOverTwoAndAHalfSecondsAndHolds) {
    gc->dinheiroAlvoFimDeJogo = 3000;
    // Half of the 2.5 seconds, so one step shows half of the 3000.
    engine().time().deltaTime = 1.25f;
    gc->PassoFimDeJogo();
    EXPECT_EQ(jogo::texto(gc->dinheiroTelaGameOver), "+1500");
    // Four steps add up to 5 seconds, twice the duration; both the text and the timer must stop at
    // their ends.
    for (int i = 0; i < 3; ++i) gc->PassoFimDeJogo();
    EXPECT_EQ(jogo::texto(gc->dinheiroTelaGameOver), "+3000");
    EXPECT_EQ(gc->tempoAtualDinheiroFimDeJogo, 2.5f);

    // After a continue the next count starts from the previous award; halves go to even.
    const struct {
        // Each case is read at its midpoint: 3000 to 4000 gives 3500, 0 to 5 gives 2.5 and shows
        // 2, 0 to 7 gives 3.5 and shows 4.
        int de, ate;
        const char* meio;
    } casos[] = {{3000, 4000, "+3500"}, {0, 5, "+2"}, {0, 7, "+4"}};
    engine().time().deltaTime = 1.25f;
    for (const auto& c : casos) {
        // The timer was left at its 2.5 second limit, where a step would show the target at once.
        gc->tempoAtualDinheiroFimDeJogo = 0;
        gc->dinheiroInicialFimDeJogo = c.de;
        gc->dinheiroAlvoFimDeJogo = c.ate;
        gc->PassoFimDeJogo();
        EXPECT_EQ(jogo::texto(gc->dinheiroTelaGameOver), c.meio) << c.ate;
    }
}

TEST_F(GameOverTest, ContinueButtonNeedsNoContinueUsedInternetAndTheTimeCheck) {
    const struct {
        // The first row meets all three conditions; each later row breaks exactly one, so each is
        // shown to be enough to disable the button.
        bool continuou, internet, liberado, disponivel;
    } casos[] = {{false, true, true, true},
                 {true, true, true, false},
                 {false, false, true, false},
                 {false, true, false, false}};
    plat::BoxCollider2D* colisor = jogo::colisor(gc->botaoContinuarGameOver);
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.continuou << c.internet << c.liberado);
        gc->continuou = c.continuou;
        device().setInternetReachable(c.internet);
        tempo->liberado = c.liberado;
        gc->EstadoAtual = Estado::FimDeJogo;
        anim(gc->gameOverTela).play("GameOver_Continuar");
        // Neither of the two expected speeds, so a 1 or a 0 afterwards must have been written by
        // the routine.
        anim(gc->gameOverTela).speed = 0.5f;
        gc->startRoutine(gc->VerificarBotaoContinuarFimDeJogo(0), "VerificarBotaoContinuarFimDeJogo");
        runFrames(2);

        EXPECT_EQ(colisor->enabled(), c.disponivel);
        const Color32 fundo = c.disponivel ? Color32{51, 56, 83, 255} : Color32{35, 37, 51, 255};
        const Color32 icone = c.disponivel ? Color32{255, 255, 255, 255} : Color32{77, 77, 77, 255};
        EXPECT_EQ(jogo::sprite(gc->botaoContinuarGameOver)->color, fundo);
        EXPECT_EQ(jogo::sprite(jogo::filho(gc->botaoContinuarGameOver, 0))->color, icone);
        EXPECT_EQ(anim(gc->gameOverTela).speed, c.disponivel ? 1.f : 0.f);
        // The routine repeats while the state stays FimDeJogo; without this, the one from this
        // case would go on running into the next.
        gc->stopAllRoutines();
    }
}

TEST_F(GameOverTest, ContinueRefreshRepeatsEverySecondUntilTheStateChanges) {
    gc->EstadoAtual = Estado::FimDeJogo;
    anim(gc->gameOverTela).speed = 0.5f;  // not at "GameOver_Continuar": the screen keeps moving
    gc->startRoutine(gc->VerificarBotaoContinuarFimDeJogo(0), "VerificarBotaoContinuarFimDeJogo");
    // Long enough for more than one refresh, yet a single routine may remain: a repeat must
    // replace the old run, not add to it.
    runSeconds(2.5f);
    EXPECT_EQ(rotinas("VerificarBotaoContinuarFimDeJogo"), 1);
    EXPECT_EQ(anim(gc->gameOverTela).speed, 0.5f);

    tempo->liberado = true;
    // Slightly more than one period, so at least one refresh falls inside the wait.
    runSeconds(1.1f);
    EXPECT_TRUE(jogo::colisor(gc->botaoContinuarGameOver)->enabled());  // the refresh picked it up

    // A change of state does not end the routine on the spot; it notices at its next refresh,
    // hence the wait before counting.
    gc->EstadoAtual = Estado::CarregandoPropaganda;
    runSeconds(1.1f);
    EXPECT_EQ(rotinas("VerificarBotaoContinuarFimDeJogo"), 0);
}

// The early end on a hand-built field: column heads in a row at y 3, static
// boxes as pieces, the pieces that only make up the count far to the side.
class EarlyEndTest : public GameOverTest {
protected:
    static constexpr float kColunaX[5] = {-1.24f, -0.62f, 0.f, 0.62f, 1.24f};

    void SetUp() override {
        GameOverTest::SetUp();
        for (int i = 0; i < 15; ++i) {
            // Cells 0, 4, 7, 11 and 14 become the heads of columns A to E; the other ten are
            // parked at x 20, away from the columns.
            const int cabeca = i == 0 ? 0 : i == 4 ? 1 : i == 7 ? 2 : i == 11 ? 3 : i == 14 ? 4 : -1;
            ObjRef cel = scene().create("Losango" + std::to_string(i));
            cel->setPosition({cabeca >= 0 ? kColunaX[cabeca] : 20.f, 3.f, 0});
            gc->losangosFundo.push_back(cel);
        }
        gc->novoLosango = scene().create("3");
        gc->EstadoAtual = Estado::Jogando;
        // Less than the 10 a deletion costs. With enough money to delete, the player still has a
        // move and the check does not end the game.
        jogo::escreverTexto(gc->dinheiroTela, "5");
    }
    // The width matters: a box wider than the 0.62 between columns can lie under two of them at
    // once.
    ObjRef peca(const std::string& nome, float x, float y, float largura = 0.5f) {
        ObjRef p = scene().create(nome, gc->pecas);
        p->setLayer(p->scene().layers().index(jogo::kCamadaPecas));
        p->setPosition({x, y, 0});
        p->addComponent<plat::BoxCollider2D>().setSize({largura, 0.5f});
        return p;
    }
    // Counts from the pieces already present, so call it after placing the ones that matter. The
    // fillers stand 1 apart and are 0.5 wide, so they do not touch.
    void completarAte17() {
        for (int i = gc->pecas->childCount(); i < 17; ++i) peca("6", 30.f + float(i), -5.f);
    }
    // Runs one check to its decision, which falls about a second after the start. The log is
    // emptied first so that it holds only lines from this check.
    void verificar() {
        log.clear();
        gc->startRoutine(gc->FimDeJogoParcial(), "FimDeJogoParcial");
        runSeconds(1.05f);
    }
    // Compares whole lines, so the spaces that stand for empty columns count too.
    bool logou(const std::string& linha) const {
        for (const std::string& l : log)
            if (l == linha) return true;
        return false;
    }
};

TEST_F(EarlyEndTest, SharedPiecesAreSteppedPastInColumnOrderButColumnBKeepsItsFirstHit) {
    struct Caso {
        // Name, x, y and width. S1 at -0.93 with width 0.8 spans -1.33 to -0.53, which covers the
        // centres of both A (-1.24) and B (-0.62).
        std::vector<std::tuple<const char*, float, float, float>> pecas;
        // One name per column from A to E, two spaces between them, and nothing for a column
        // without a piece. The first line therefore ends in two spaces (E is empty) and the second
        // begins with two (A is empty).
        const char* linha;
    } casos[] = {
        // A and B share S1: A looks through it; C and D share S2: C looks through, then D keeps S2.
        {{{"S1", -0.93f, 0.f, 0.8f}, {"A2", -1.24f, -1.5f, 0.5f}, {"S2", 0.31f, 0.f, 0.8f},
          {"C2", 0.f, -1.5f, 0.5f}, {"D2", 0.62f, -1.5f, 0.5f}},
         "A2  S1  C2  S2  "},
        // B and C share S: B keeps it, C looks through; D and E share T: D looks through, E keeps T.
        {{{"S", -0.31f, 0.f, 0.8f}, {"B2", -0.62f, -1.5f, 0.5f}, {"C2", 0.f, -1.5f, 0.5f},
          {"T", 0.93f, 0.f, 0.8f}, {"D2", 0.62f, -1.5f, 0.5f}, {"E2", 1.24f, -1.5f, 0.5f}},
         "  S  C2  D2  T"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha);
        for (ObjRef p : std::vector<ObjRef>(gc->pecas->children())) scene().destroyImmediate(p);
        for (const auto& [nome, x, y, largura] : c.pecas) peca(nome, x, y, largura);
        completarAte17();
        // The previous case ended its game, and the check does nothing outside Jogando.
        gc->EstadoAtual = Estado::Jogando;
        runFrames(1);
        verificar();
        EXPECT_TRUE(logou(c.linha)) << (log.empty() ? "" : log.back());
        EXPECT_EQ(gc->EstadoAtual, Estado::FimDeJogo);
        // Drops the delayed game over that this case has scheduled; it would otherwise fire while
        // the next case runs.
        gc->stopAllRoutines();
    }
}

TEST_F(EarlyEndTest, HopelessFieldEndsTheGameSixTenthsOfASecondLater) {
    peca("1", -1.24f, 0.5f);  // probe at 1.75: no room on top of column A
    completarAte17();
    verificar();
    // The state changes at the decision, while the screen opens later. With the decision near 1.0
    // s, the screen is due near 1.6 s: still closed at 1.55 s, open at 1.7 s.
    EXPECT_EQ(gc->EstadoAtual, Estado::FimDeJogo);
    EXPECT_EQ(anim(gc->gameOverTela).getInteger("Abrir"), 0);
    runSeconds(0.5f);
    EXPECT_EQ(anim(gc->gameOverTela).getInteger("Abrir"), 0);
    runSeconds(0.15f);
    EXPECT_EQ(anim(gc->gameOverTela).getInteger("Abrir"), 1);
    EXPECT_EQ(engine().prefs().getString("JogoSalvo"), "");
}

TEST_F(EarlyEndTest, NoEarlyEndWhileAMoveIsLeft) {
    const struct {
        const char* caso;
        std::function<void()> preparar;
        bool registra;  // reaches the column probes and logs its line
    } casos[] = {
        {"deletion affordable", [this] { jogo::escreverTexto(gc->dinheiroTela, "10"); }, false},
        {"not playing", [this] { gc->EstadoAtual = Estado::Caindo; }, false},
        {"no waiting piece", [this] { scene().destroyImmediate(gc->novoLosango); }, false},
        {"16 pieces", [this] { scene().destroyImmediate(gc->pecas->child(16)); }, false},
        {"18 pieces", [this] { peca("6", 50.f, -5.f); }, false},
        {"field still moving", [this] { gc->combinacoesVerificadas = false; }, true},
        {"every head blocked",
         [this] {
             // Moves five of the fillers onto the heads themselves, at y 3, so no column can take
             // a piece.
             for (int c = 0; c < 5; ++c) gc->pecas->child(c)->setPosition({kColunaX[c], 3.f, 0});
         },
         false},
        // Column A's top leaves room; two pieces of the next value touch the probe's lower faces.
        {"next piece fits",
         [this] {
             // The probe stands 1.25 above the top piece, as 0.5 gave 1.75 in the test before;
             // here it is at y 0.25, and the two neighbours are centred at -0.375 and 0.875.
             gc->pecas->child(5)->setPosition({-1.24f, -1.f, 0});
             gc->pecas->child(5)->setName("1");
             for (float dy : {-0.625f, 0.625f}) {
                 ObjRef v = gc->pecas->child(dy < 0 ? 6 : 7);
                 // The same name as the waiting piece, which is what makes them a match for it;
                 // the piece below is named "1" and does not count.
                 v->setName("3");
                 v->setPosition({-0.62f, 0.25f + dy, 0});
                 v->setLocalRotation(45);
                 jogo::colisor(v)->setSize({0.86f, 0.86f});
             }
         },
         true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        for (ObjRef p : std::vector<ObjRef>(gc->pecas->children())) scene().destroyImmediate(p);
        completarAte17();
        // One of the cases destroys the waiting piece, after which the reference tests as empty
        // and a new one is needed.
        gc->novoLosango = gc->novoLosango ? gc->novoLosango : scene().create("3");
        gc->EstadoAtual = Estado::Jogando;
        gc->combinacoesVerificadas = true;
        jogo::escreverTexto(gc->dinheiroTela, "5");
        // Runs after the resets, so each case differs from the common setup only by its own
        // change.
        c.preparar();
        runFrames(1);
        // Read after the preparation, because one case changes the state itself and must keep that
        // value.
        const Estado antes = gc->EstadoAtual;
        verificar();
        EXPECT_EQ(gc->EstadoAtual, antes);
        // Tells a check that gave up before probing (no line) from one that probed the columns and
        // still found a reason to go on (one line).
        EXPECT_EQ(log.size(), c.registra ? 1u : 0u);
        EXPECT_EQ(rotinas("ChamarGameOverEm"), 0);
    }
}

TEST_F(EarlyEndTest, RewardOfferOnScreenPostponesTheDecisionSecondBySecond) {
    // The same hopeless field as in the test above, so only the offer can be holding the end back.
    peca("1", -1.24f, 0.5f);
    completarAte17();
    anim(gc->botaoRecompensa).play("Mostrando");
    verificar();
    // About three seconds in total, enough for several checks; the state must hold and exactly one
    // routine must still be waiting.
    runSeconds(2.f);
    EXPECT_EQ(gc->EstadoAtual, Estado::Jogando);
    EXPECT_EQ(rotinas("FimDeJogoParcial"), 1);

    anim(gc->botaoRecompensa).play("Vazio");
    // With the offer gone, the next check comes within a second, decides, and does not renew
    // itself.
    runSeconds(1.1f);
    EXPECT_EQ(gc->EstadoAtual, Estado::FimDeJogo);
    EXPECT_EQ(rotinas("FimDeJogoParcial"), 0);
}

}  // namespace
