/*
 * Checks the restart from its first call to the reloaded scene. ReiniciarTudo stops play, lets the
 * pile fall and starts a wait; when the field is empty and the waiting piece has had time to
 * close, reiniciando is set and displayed numbers are copied as starting points. From then on
 * PassoReiniciando moves the displays to their new values over two seconds and asks for the
 * reload. The first two tests go through ReiniciarTudo; the last sets the armed state by hand and
 * drives PassoReiniciando directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "core/scene_access.h"
#include "support/engine_fixture.h"

namespace {

using GC = GameControllerClassicMode;
using plat::ObjRef;

// One state and no transitions, so the flags can be read back as the controller's code set them.
std::shared_ptr<plat::AnimatorController> parado() {
    auto c = std::make_shared<plat::AnimatorController>();
    c->defaultState = "Vazio";
    c->bools = {{"Mostrar", false}, {"fade", false}, {"Fechar", false},
                {"Esquerdo", false}, {"Direito", false}, {"Todos", false}};
    plat::AnimState s;
    s.name = "Vazio";
    c->states.push_back(s);
    return c;
}

// Counts destroy calls in an int that belongs to the test, because the restart lets go of the view
// itself. The int must outlive the view.
class BannerContado : public plat::BannerView {
public:
    explicit BannerContado(int& destruidos) : destruidos_(destruidos) {}
    void load() override {}
    void destroy() override { ++destruidos_; }

private:
    int& destruidos_;
};

// A bare controller with the four displays, the field's two places and the
// objects the restart switches.
class RestartTest : public plat::test::EngineTest {
protected:
    void SetUp() override {
        gc = &scene().create("GameController")->addComponent<GC>();
        gc->enabled = false;  // routines and direct calls only
        gc->melhorPontuacaoTela = display("melhorPontuacaoTela", "200");
        gc->dinheiroTela = display("dinheiroTela", "480");
        gc->valorDeletar = display("valorDeletar", "1200");
        gc->pontuacaoTela = display("pontuacaoTela", "250");
        gc->pecas = scene().create("pecas");
        gc->excluidos = scene().create("excluidos");
        gc->limites = animado("limites");
        gc->botaoRecompensa = animado("botaoRecompensa");
        gc->botaoCompartilharCenario = animado("botaoCompartilharCenario");
        // The preferences get a real file so that a test can open it a second time and see what
        // was saved.
        arquivo = (env_.folder() / "prefs.json").string();
        engine().prefs() = plat::Preferences(arquivo);
    }
    ObjRef display(const std::string& nome, const std::string& texto) {
        ObjRef o = scene().create(nome);
        o->addComponent<plat::TextLabel>().text = texto;
        return o;
    }
    ObjRef animado(const std::string& nome, ObjRef pai = {}) {
        ObjRef o = scene().create(nome, pai);
        o->addComponent<plat::Animator>(parado());
        return o;
    }
    std::vector<std::string> textos() {
        return {jogo::texto(gc->melhorPontuacaoTela), jogo::texto(gc->dinheiroTela), jogo::texto(gc->valorDeletar),
                jogo::texto(gc->pontuacaoTela)};
    }
    // Seconds of frames until the display count-down is armed.
    float inicioDaContagem(float limite) {
        // The flag is looked at before each frame, so one that is already set gives 0. A limit of
        // 3 allows 180 frames; -1 means the flag did not come in time.
        for (int f = 0; f < int(limite * 60); ++f) {
            if (gc->reiniciando) return float(f) / 60;
            runFrames(1);
        }
        return -1;
    }

    GC* gc = nullptr;
    std::string arquivo;
};

TEST_F(RestartTest, RestartStopsPlayFreesThePileAndClearsTheSavedGame) {
    int destruidos = 0;
    gc->bannerView = std::make_shared<BannerContado>(destruidos);
    ObjRef peca = scene().create("2", gc->pecas);
    auto& corpo = peca->addComponent<plat::RigidBody2D>();
    // Kinematic and with its collider off, the piece would not fall; the restart must undo both.
    corpo.setKinematic(true);
    peca->addComponent<plat::BoxCollider2D>().setEnabled(false);
    jogo::setBool(gc->botaoRecompensa, "Mostrar", true);
    jogo::setBool(gc->botaoCompartilharCenario, "fade", true);
    engine().prefs().setString("JogoSalvo", "0/0/2/250/200/480/1200/0/1/&2|0|0|0");
    gc->EstadoAtual = Estado::Pausado;

    gc->ReiniciarTudo();

    EXPECT_EQ(gc->EstadoAtual, Estado::Reiniciando);
    EXPECT_EQ(destruidos, 1);
    EXPECT_FALSE(gc->bannerView);
    EXPECT_FALSE(corpo.isKinematic());
    EXPECT_TRUE(jogo::colisor(peca)->enabled());
    EXPECT_FALSE(jogo::animador(gc->botaoRecompensa)->getBool("Mostrar"));
    EXPECT_FALSE(jogo::animador(gc->botaoCompartilharCenario)->getBool("fade"));
    // Read through a second object, so the values must be on disk and not only in the engine's
    // memory.
    const plat::Preferences salvo(arquivo);
    EXPECT_EQ(salvo.getInt("Reiniciando"), 1);
    EXPECT_EQ(salvo.getString("JogoSalvo"), "");

    gc->ReiniciarTudo();  // a second restart with no banner left
    EXPECT_EQ(destruidos, 1);
}

TEST_F(RestartTest, CountDownWaitsForAnEmptyFieldAndTheWaitingPieceToClose) {
    // An empty field arms after 1.0 s and a waiting piece adds 0.4 s. The fallen piece goes at 1.5
    // s and is only noticed at the next look, near 1.6 s, so its tolerance is wider than the 2.5
    // frames of the others.
    const struct {
        const char* caso;
        bool esperando;
        bool caido;  // a fallen piece that is removed 1.5 s after the button
        float inicio, folga;
    } casos[] = {{"empty field", false, false, 1.0f, 2.5f / 60},
                 {"waiting piece", true, false, 1.4f, 2.5f / 60},
                 // the field is looked at again every 0.2 s (and a frame to start each look)
                 {"piece still falling", false, true, 1.6f, 0.1f}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        gc->reiniciando = false;
        gc->novoLosango = c.esperando ? animado("1") : ObjRef{};
        ObjRef caido = c.caido ? scene().create("3", gc->excluidos) : ObjRef{};
        gc->ReiniciarTudo();
        if (caido) {
            runSeconds(1.5f);
            EXPECT_FALSE(gc->reiniciando);
            EXPECT_TRUE(jogo::animador(gc->limites)->getBool("Todos"));  // the holes stay open meanwhile
            scene().destroyImmediate(caido);
        }
        const float antes = c.caido ? 1.5f : 0.f;
        EXPECT_NEAR(antes + inicioDaContagem(3), c.inicio, c.folga);
        EXPECT_FALSE(jogo::animador(gc->limites)->getBool("Todos"));
        if (c.esperando) {
            EXPECT_TRUE(jogo::animador(gc->novoLosango)->getBool("Fechar"));
        }
        EXPECT_EQ(textos(), (std::vector<std::string>{"200", "480", "1200", "250"}));
        EXPECT_EQ(gc->melhorPontuacaoReAux, 200);
        EXPECT_EQ(gc->pontuacaoReAux, 250);
        EXPECT_EQ(jogo::rotulo(gc->pontuacaoTela)->color, (plat::Color32{255, 255, 255, 255}));
        // The cases share one controller, so a routine still running could disturb the next case.
        gc->stopAllRoutines();
    }
}

TEST_F(RestartTest, DisplaysCountToTheStoredValuesOverTwoSecondsThenTheSceneReloads) {
    engine().prefs().setInt("MelhorPontuacao", 300);
    engine().prefs().setInt("Dinheiro", 3480);
    gc->EstadoAtual = Estado::Reiniciando;
    // Half a second is a quarter of the two-second count, so each call moves a display a quarter
    // of its way: 480 to 3480 goes up by 750, and 250 to 0 goes down by 62.5.
    engine().time().deltaTime = 0.5f;
    gc->PassoReiniciando();  // not armed yet: nothing moves
    EXPECT_EQ(textos(), (std::vector<std::string>{"200", "480", "1200", "250"}));

    gc->reiniciando = true;
    gc->melhorPontuacaoReAux = 200;
    gc->dinheiroReAux = 480;
    gc->valorDeletarReAux = 1200;
    gc->pontuacaoReAux = 250;
    // In the third row 1200 - 892.5 = 307.5 becomes 308 and 62.5 becomes 62, again the even
    // neighbours. The first two columns head for the stored 300 and 3480, the others for 10 and 0.
    const std::vector<std::vector<std::string>> passos = {
        {"225", "1230", "902", "188"},  // a quarter: 902.5 and 187.5 go to the even neighbour
        {"250", "1980", "605", "125"},
        {"275", "2730", "308", "62"},
        {"300", "3480", "10", "0"},
        {"300", "3480", "10", "0"},  // the timer sits exactly on 2 s: one more counting frame
    };
    for (const auto& esperado : passos) {
        gc->PassoReiniciando();
        EXPECT_EQ(textos(), esperado);
    }
    EXPECT_EQ(gc->EstadoAtual, Estado::Reiniciando);
    EXPECT_EQ(engine().reloadCount(), 0);

    // This sixth call is the first to find the count over; it changes the state, and the reload
    // follows in the next frame.
    gc->PassoReiniciando();
    EXPECT_EQ(gc->EstadoAtual, Estado::Reiniciado);
    EXPECT_EQ(textos(), (std::vector<std::string>{"300", "3480", "10", "0"}));
    runFrames(1);  // the reload takes the controller with the old scene
    EXPECT_EQ(engine().reloadCount(), 1);
}

}  // namespace
