/*
 * Plays finger input into a running game and checks how it responds while a piece is aimed, in
 * delete mode, when paused, at game over and while an advert loads. Input takes three routes: raw
 * touch phases sent through the backend, taps on a named object, and direct TouchHold and TouchUp
 * calls where a test needs an exact world position. Results are read from the game state, sprites,
 * animators, sounds, stored preferences and opened links. The derived fixtures reuse the same
 * start and then change the platform or bring the game to its end first.
 */
#include <memory>
#include <string>
#include <vector>

#include "game/turn_fixture.h"
#include "input/touch_controller.h"

namespace {

using namespace vantorel::test;

class Touch : public TurnTest {
protected:
    // A launch must be possible before a test touches anything; if that point is not reached, the
    // fatal failure here keeps the test body from running.
    void SetUp() override {
        TurnTest::SetUp();
        ASSERT_TRUE(game().runUntil([&] { return lancavel(); }, 2));
    }
    // One frame with the first finger in `fase` at a world point.
    void toque(plat::TouchPhase fase, float x, float y = 0.f) {
        // The backend takes screen points, so the world point is converted first; the frame after
        // it lets the game handle the touch before the caller checks anything.
        game().backend().touch(fase, game().engine().worldToScreen({x, y, 0}));
        game().frames(1);
    }
    uint8_t alfa(Obj o) { return jogo::sprite(o)->color.a; }
    // The wait has to come before the tap, because a pause is refused while the shake hint
    // animates.
    void pausar() {
        game().seconds(0.6);  // the shake hint settles
        ASSERT_TRUE(game().tap("botaoPause"));
        ASSERT_EQ(gc().EstadoAtual, Estado::Pausado);
    }
    // The delete button's state as the player sees it.
    bool modoDeletar() {
        // Flag and opaque red must both hold, so a flag that changes without its colour counts as
        // off.
        return gc().deletando && jogo::sprite(jogo::filho(gc().botaoDeletarPeca, "Imagem"))->color == plat::Color32{255, 0, 0, 255};
    }
    // Searches the whole scene and returns the first source that holds the clip, or null when
    // there is none, so callers check for null before they read the volume.
    plat::AudioSource* vozCom(const plat::AudioClipRef& clip) {
        for (Obj o : game().scene().allObjects())
            if (auto* a = jogo::comp<plat::AudioSource>(o); a && a->clip == clip) return a;
        return nullptr;
    }
};

// The highlight follows Began and Moved: first cabeca(0), then cabeca(2) at x 0. A Stationary
// touch over cabeca(4) leaves it there.
TEST_F(Touch, BeginAndMovesHoldEndReleasesAndAStillFingerDoesNothing) {
    toque(plat::TouchPhase::Began, cabeca(0)->position().x);
    EXPECT_TRUE(gc().losangoBrilhante == cabeca(0));
    toque(plat::TouchPhase::Moved, 0.f);
    EXPECT_TRUE(gc().losangoBrilhante == cabeca(2));
    toque(plat::TouchPhase::Stationary, cabeca(4)->position().x);
    EXPECT_TRUE(gc().losangoBrilhante == cabeca(2));
    // Kept before the release, because the game lets go of novoLosango once the piece is launched.
    Obj espera = gc().novoLosango;
    toque(plat::TouchPhase::Ended, cabeca(4)->position().x);
    EXPECT_EQ(gc().EstadoAtual, Estado::Caindo);
    // The piece falls where the last move held it, at x 0, although the finger was lifted over
    // cabeca(4).
    EXPECT_FLOAT_EQ(espera->position().x, 0.f);
}

// A cancel leaves tocado set, so the next Began over cabeca(4) is taken for a second touch and the
// highlight stays on cabeca(0). Moved and Ended do not need a new Began, so they still aim and
// launch.
TEST_F(Touch, AfterACancelledTouchTheNextBeginIsIgnoredButItsMovesAndEndCount) {
    toque(plat::TouchPhase::Began, cabeca(0)->position().x);
    toque(plat::TouchPhase::Canceled, cabeca(0)->position().x);
    EXPECT_TRUE(jogo::comp<TouchController>(game().find("TouchController"))->tocado);
    toque(plat::TouchPhase::Began, cabeca(4)->position().x);
    EXPECT_TRUE(gc().losangoBrilhante == cabeca(0));
    toque(plat::TouchPhase::Moved, 0.f);
    EXPECT_TRUE(gc().losangoBrilhante == cabeca(2));
    toque(plat::TouchPhase::Ended, 0.f);
    EXPECT_EQ(gc().EstadoAtual, Estado::Caindo);
}

// One state of the game when the delete button is released: the money and price shown, three
// things that can block the button, and whether delete mode should switch on.
struct Botao {
    const char* nome;
    int dinheiro, preco;
    bool continuou, recompensaNaTela, dicaNaTela;
    bool liga;
};

class TouchDeleteButton : public Touch, public ::testing::WithParamInterface<Botao> {};

TEST_P(TouchDeleteButton, SwitchesOnOnlyWhenItIsAffordableAndFree) {
    const Botao& b = GetParam();
    game().seconds(0.6);
    // Money and price are set only as screen texts, so these texts are what the button has to
    // compare.
    jogo::escreverTexto(gc().dinheiroTela, std::to_string(b.dinheiro));
    jogo::escreverTexto(gc().valorDeletar, std::to_string(b.preco));
    gc().continuou = b.continuou;
    if (b.recompensaNaTela) jogo::animador(gc().botaoRecompensa)->play("Recompensa_Mostrando");
    if (b.dicaNaTela) jogo::animador(gc().shakeTela)->play("Shake_Mostrando");
    // Puts a piece on the board, so that the checks below cover both a lying piece and the one
    // waiting to be launched.
    pecaEm(2, 0, 3);
    gc().TouchUp(jogo::colisor(gc().botaoDeletarPeca)->gameObject().position());
    EXPECT_EQ(modoDeletar(), b.liga);
    EXPECT_EQ(jogo::animador(jogo::filho(game().pieces()[0], "Conteudo"))->getBool("Deletando"), b.liga);
    EXPECT_EQ(jogo::animador(jogo::filho(gc().novoLosango, "Conteudo"))->getBool("Deletando"), b.liga);
}

// Exactly the price is enough, and 49 against 50 is not. The other three rows have 500 against 50,
// so only the named blocker can keep the mode off.
INSTANTIATE_TEST_SUITE_P(
    Guards, TouchDeleteButton,
    ::testing::Values(Botao{"ExactlyThePrice", 50, 50, false, false, false, true},
                      Botao{"OneShort", 49, 50, false, false, false, false},
                      Botao{"AfterTheContinue", 500, 50, true, false, false, false},
                      Botao{"RewardOfferShowing", 500, 50, false, true, false, false},
                      Botao{"ShakeHintShowing", 500, 50, false, false, true, false}),
    [](const ::testing::TestParamInfo<Botao>& i) { return std::string(i.param.nome); });

// Switching on plays acClique at full volume; switching off plays acClique1 at 0.8 and gives the
// button image its original colour back.
TEST_F(Touch, DeleteButtonTogglesWithTwoDifferentClicks) {
    game().seconds(0.6);
    esquecerSons();
    ASSERT_TRUE(game().tap("botaoDeletarPeca"));
    EXPECT_TRUE(modoDeletar());
    ASSERT_NE(vozCom(gc().acClique), nullptr);
    EXPECT_FLOAT_EQ(vozCom(gc().acClique)->volume(), 1.f);
    ASSERT_TRUE(game().tap("botaoDeletarPeca"));
    EXPECT_FALSE(gc().deletando);
    EXPECT_EQ(jogo::sprite(jogo::filho(gc().botaoDeletarPeca, "Imagem"))->color, gc().corOriginalLosangosFundo);
    ASSERT_NE(vozCom(gc().acClique1), nullptr);
    EXPECT_FLOAT_EQ(vozCom(gc().acClique1)->volume(), 0.8f);
}

TEST_F(Touch, PauseStopsTimeAndPlayStoresTheSettingsAndGoesOn) {
    // Set before the pause so that the screen has one setting off and one on to show: alpha 130
    // for vibration, 255 for sound.
    game().prefs().setInt("Vibrar", 0);
    pausar();
    EXPECT_EQ(game().engine().time().timeScale, 0.f);
    EXPECT_TRUE(jogo::animador(gc().pauseTela)->getBool("fade"));
    EXPECT_EQ(alfa(gc().botaoSom), 255);
    EXPECT_EQ(alfa(gc().botaoVibrar), 130);
    EXPECT_EQ(alfa(jogo::filho(gc().botaoVibrar, "Imagem")), 130);
    jogo::deslizadorPausa(gc().pauseTela, "CanvasFPS")->setValue(45);
    gc().sensibilidadeAcelerometro = 1.5f;
    ASSERT_TRUE(game().tap("botaoPlay"));
    EXPECT_EQ(gc().EstadoAtual, Estado::Jogando);
    EXPECT_EQ(game().engine().time().timeScale, 1.f);
    EXPECT_FALSE(jogo::animador(gc().pauseTela)->getBool("fade"));
    // A second Preferences object reads the same path, so the values must have reached the file
    // and not just the running game's memory.
    plat::Preferences guardadas(game().prefsPath());
    EXPECT_EQ(guardadas.getInt("FPS"), 45);
    EXPECT_FLOAT_EQ(guardadas.getFloat("SensibilidadeAcelerometro"), 1.5f);
}

// While the hint plays, a release on the pause button neither pauses nor launches: the state stays
// Jogando and cabeca(2), held at x 0, stays highlighted.
TEST_F(Touch, PauseIsRefusedWhileTheShakeHintAnimates) {
    game().seconds(0.6);
    jogo::animador(gc().shakeTela)->play("Shake_Mostrando");
    gc().TouchHold({0.f, 0, 0});
    gc().TouchUp(gc().botaoPause->position());
    EXPECT_EQ(gc().EstadoAtual, Estado::Jogando);
    EXPECT_TRUE(gc().losangoBrilhante == cabeca(2));
}

// The first tap stores 0, so sound counts as on at the start; the button and its Imagem child must
// change alpha together, 130 for off and 255 for on.
TEST_F(Touch, SoundToggleStoresTheSettingAndDimsBothSprites) {
    pausar();
    ASSERT_TRUE(game().tap("botaoSom"));
    EXPECT_EQ(game().prefs().getInt("Som"), 0);
    EXPECT_EQ(alfa(gc().botaoSom), 130);
    EXPECT_EQ(alfa(jogo::filho(gc().botaoSom, "Imagem")), 130);
    ASSERT_TRUE(game().tap("botaoSom"));
    EXPECT_EQ(game().prefs().getInt("Som"), 1);
    EXPECT_EQ(alfa(gc().botaoSom), 255);
    EXPECT_EQ(alfa(jogo::filho(gc().botaoSom, "Imagem")), 255);
}

TEST_F(Touch, ResetStoresTheSettingsAndRestarts) {
    pausar();
    ASSERT_TRUE(game().tap("botaoResetar"));
    EXPECT_EQ(gc().EstadoAtual, Estado::Reiniciando);
    // Pausing set the time scale to 0, so a reset has to put it back or the restart would stand
    // still.
    EXPECT_EQ(game().engine().time().timeScale, 1.f);
    // The slider holds a float, and the stored setting is its value with the fraction cut off.
    EXPECT_EQ(game().prefs().getInt("FPS"),
              int(jogo::deslizadorPausa(gc().pauseTela, "CanvasFPS")->value()));
}

TEST_F(Touch, AReleaseThatLaunchesOverTheRewardButtonAlsoLoadsItsAdvert) {
    jogo::setBool(gc().botaoRecompensa, "Mostrar", true);
    game().seconds(1);
    // Moves the button to the point where the piece is held and released, so one TouchUp both
    // launches the piece, which empties novoLosango, and presses the button, which starts the
    // advert wait.
    gc().botaoRecompensa->setPosition({0.f, -1.f, 0});
    jogo::colisor(gc().botaoRecompensa)->setEnabled(true);
    gc().TouchHold({0.f, -1.f, 0});
    gc().TouchUp({0.f, -1.f, 0});
    EXPECT_FALSE(gc().novoLosango);
    EXPECT_EQ(gc().EstadoAtual, Estado::CarregandoPropaganda);
}

class TouchAndroid : public Touch {
protected:
    // Only the platform differs; the start is the one from Touch.
    GameSetup ajustes() override { return {.platform = plat::Platform::Android}; }
};

TEST_F(TouchAndroid, VibrationToggleVibratesOnlyWhenSwitchedOn) {
    pausar();
    // Called for its side effect: vibrations from before the toggle must not count in the checks
    // below.
    vibracoes();
    ASSERT_TRUE(game().tap("botaoVibrar"));
    EXPECT_EQ(game().prefs().getInt("Vibrar"), 0);
    EXPECT_EQ(alfa(gc().botaoVibrar), 130);
    EXPECT_TRUE(vibracoes().empty());
    ASSERT_TRUE(game().tap("botaoVibrar"));
    EXPECT_EQ(game().prefs().getInt("Vibrar"), 1);
    EXPECT_EQ(alfa(gc().botaoVibrar), 255);
    // Exactly one vibration of length 30, given when the setting goes back on; switching it off
    // gave none.
    EXPECT_EQ(vibracoes(), std::vector<int>{30});
}

class TouchGameOver : public Touch {
protected:
    void SetUp() override {
        Touch::SetUp();
        // Must be stored before ChamarGameOver, since the screen it opens depends on the count.
        game().prefs().setInt("PartidasJogadas", 6);  // the more-games button shows too
        gc().ChamarGameOver();
        game().seconds(1.5);
        ASSERT_EQ(gc().EstadoAtual, Estado::FimDeJogo);
    }
};

// Without a phone platform there is no store page to open, yet the tap still has to be heard.
TEST_F(TouchGameOver, RateOpensNothingOffThePhonesButGivesTheClick) {
    esquecerSons();
    ASSERT_TRUE(game().tap("botaoAvaliarGameOver"));
    EXPECT_TRUE(game().device().openedUrls().empty());
    EXPECT_TRUE(soou(gc().acClique));
}

TEST_F(TouchGameOver, MoreGamesOpensTheMakersPage) {
    ASSERT_TRUE(game().tap("botaoMaisJogos"));
    ASSERT_EQ(game().device().openedUrls().size(), 1u);
    const std::string& url = game().device().openedUrls()[0];
    EXPECT_NE(url.find("/store/apps/developer?id=Orvendale"), std::string::npos) << url;
    // A find from the end limited to position 0 matches only at the start, so this checks the
    // prefix.
    EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
}

TEST_F(TouchGameOver, ADisabledContinueButtonIsNeverHit) {
    ASSERT_FALSE(jogo::colisor(gc().botaoContinuarGameOver)->enabled());
    // The tap itself succeeds, because the touch is sent to the object's place whether or not its
    // collider is enabled; that nothing was hit shows in the unchanged state.
    ASSERT_TRUE(game().tap("botaoContinuarGameOver"));
    EXPECT_EQ(gc().EstadoAtual, Estado::FimDeJogo);
}

TEST_F(TouchGameOver, RestartClosesTheScreenAndRestarts) {
    ASSERT_TRUE(game().tap("botaoReiniciarGameOver"));
    EXPECT_EQ(gc().EstadoAtual, Estado::Reiniciando);
    EXPECT_FALSE(jogo::colisor(gc().botaoContinuarGameOver)->enabled());
    // Abrir is an integer on the screen's animator but a bool on the button's, so each is read
    // with its own getter.
    EXPECT_EQ(jogo::animador(gc().gameOverTela)->getInteger("Abrir"), 0);
    EXPECT_FALSE(jogo::animador(gc().botaoMaisJogos)->getBool("Abrir"));
}

class TouchGameOverAndroid : public TouchGameOver {
protected:
    GameSetup ajustes() override { return {.platform = plat::Platform::Android}; }
};

// Compares the whole list, so a single tap must open the link once and nothing else.
TEST_F(TouchGameOverAndroid, RateOpensTheStorePage) {
    ASSERT_TRUE(game().tap("botaoAvaliarGameOver"));
    EXPECT_EQ(game().device().openedUrls(), std::vector<std::string>{gc().LINK_Android});
}

struct Espera {
    const char* nome;
    bool telaRecompensa;  // which waiting screen is up
    bool carregada;       // its advert has loaded
    bool botaoAtivo;
    bool fecha;
};

// An advert whose loaded state is fixed at construction; load and show do nothing, so the waiting
// screen cannot move on by itself during a test.
class AnuncioParado : public plat::RewardedAd {
public:
    explicit AnuncioParado(bool carregado) : carregado_(carregado) {}
    void load() override {}
    bool isLoaded() const override { return carregado_; }
    void show() override {}

private:
    bool carregado_;
};

class TouchAdvertWait : public Touch, public ::testing::WithParamInterface<Espera> {};

// The give-up button closes a waiting screen only while its advert has not loaded.
TEST_P(TouchAdvertWait, CloseButtonGivesUpOnlyOnAnAdvertNotYetLoaded) {
    const Espera& e = GetParam();
    game().seconds(0.6);
    Obj tela = e.telaRecompensa ? gc().telaCarregandoPropagandaRecompensa : gc().telaCarregandoPropagandaContinuar;
    if (e.telaRecompensa) gc().CarregarPropagandaBotao();
    else gc().CarregarPropagandaContinuar();
    game().frames(2);
    auto& anuncio = e.telaRecompensa ? gc().recompensaAdBotao : gc().recompensaAdContinuar;
    anuncio = std::make_shared<AnuncioParado>(e.carregada);
    gc().botaoFecharPropaganda->setActive(e.botaoAtivo);
    gc().TouchHold({0.f, 0, 0});
    gc().TouchUp(gc().botaoFecharPropaganda->position());
    EXPECT_EQ(gc().EstadoAtual, e.fecha ? Estado::Jogando : Estado::CarregandoPropaganda);
    EXPECT_EQ(jogo::animador(tela)->getInteger("Mostrar"), e.fecha ? 0 : 1);
    EXPECT_EQ(anuncio == nullptr, e.fecha);
    EXPECT_EQ(gc().botaoFecharPropaganda->activeSelf(), e.botaoAtivo && !e.fecha);
    // Holding a finger at x 0 would highlight cabeca(2) in play; during an advert wait it must
    // not.
    EXPECT_FALSE(gc().losangoBrilhante);
}

// Both screens close while their advert is not loaded. RewardLoaded has a visible button but a
// loaded advert, and ButtonHidden has an unloaded advert but an inactive button, so each shows
// that one condition alone is not enough.
INSTANTIATE_TEST_SUITE_P(Screens, TouchAdvertWait,
                         ::testing::Values(Espera{"RewardNotLoaded", true, false, true, true},
                                           Espera{"ContinueNotLoaded", false, false, true, true},
                                           Espera{"RewardLoaded", true, true, true, false},
                                           Espera{"ButtonHidden", true, false, false, false}),
                         [](const ::testing::TestParamInfo<Espera>& i) { return std::string(i.param.nome); });

}  // namespace
