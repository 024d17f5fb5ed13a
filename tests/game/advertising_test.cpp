// Rewarded adverts and the banner on the simulated SDK, in the real scene.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "game/offers_fixture.h"
#include "platform/device/background_writes.h"
#include "save/saved_game_text.h"

namespace vantorel::test {
namespace {

// The payment is added to the amount on the screen, not to the saved one: 480 shown plus the 700
// offered gives 1180, while the store still held 500 before the advert.
TEST_F(OffersTest, MoneyAdvertPaysTheAmountOnTheButtonAfterItClosed) {
    GameHarness& g = startAllowed();
    ASSERT_TRUE(g.runUntilState(Estado::Jogando, 3));
    oferecer(g, 700, 480);
    g.gc().pontuacao = 5;  // a game worth saving
    g.gc().CarregarPropagandaBotao();
    EXPECT_EQ(g.gc().EstadoAtual, Estado::CarregandoPropaganda);
    EXPECT_EQ(g.gc().EstadoAnterior, Estado::Jogando);
    ASSERT_TRUE(g.runUntil([&] { return ads(g).fullscreenShowing(); }, 2));
    // One more frame runs after each change in the SDK, so that the scene object standing for the
    // advert has followed it before it is looked at.
    g.frames(1);
    EXPECT_TRUE(g.find("AnuncioTelaCheia")->activeSelf()) << "the advert covers the screen";
    ASSERT_TRUE(g.runUntil([&] { return !ads(g).fullscreenShowing(); }, 6));
    g.frames(1);
    EXPECT_FALSE(g.find("AnuncioTelaCheia")->activeSelf());
    // The closed handler has put the game back; the payment follows it.
    ASSERT_TRUE(g.runUntil([&] { return g.prefs().getInt("Dinheiro") == 1180; }, 1));
    EXPECT_EQ(g.gc().EstadoAtual, Estado::Jogando);
    // The store is paid before the label: it still reads 480 here and reaches 1180 only within the
    // next second and a half.
    EXPECT_EQ(jogo::texto(g.gc().dinheiroTela), "480");
    // The money and the saved game land in one save: stopped now, the game
    // resumes with the money paid.
    ASSERT_TRUE(plat::finishBackgroundWrites(g.prefsPath()));
    // A second Preferences object reads the file itself, so the check covers what reached the disk
    // and not what the running game holds in memory. The background writes have to be finished
    // first, or it could read an older save.
    const plat::Preferences arquivo(g.prefsPath());
    EXPECT_EQ(arquivo.getInt("Dinheiro"), 1180);
    const auto salvo = jogo::lerJogoSalvo(arquivo.getString("JogoSalvo"), int(g.gc().coresLosangos.size()));
    ASSERT_TRUE(salvo.jogo);
    EXPECT_EQ(salvo.jogo->dinheiro, 1180);
    EXPECT_EQ(g.gc().vezesBotaoRecompensaApareceu, 3);
    g.seconds(1.5);
    EXPECT_EQ(jogo::texto(g.gc().dinheiroTela), "1180");
    EXPECT_FALSE(g.gc().botaoFecharPropaganda->activeSelf());
    EXPECT_FALSE(g.gc().bannerView);
}

// The advert does open here but is left after 2 s, and 5 s are enough for it to load, show and
// close. Neither amount moves: the store keeps its 500 and the label its 480, so the offer must
// not be added on close alone.
TEST_F(OffersTest, AdvertClosedEarlyPaysNothingAndReturnsToPlay) {
    GameHarness& g = startAllowed({.adsWatch = 2});
    ASSERT_TRUE(g.runUntilState(Estado::Jogando, 3));
    oferecer(g, 700, 480);
    g.gc().CarregarPropagandaBotao();
    g.seconds(5);
    EXPECT_EQ(g.gc().EstadoAtual, Estado::Jogando);
    EXPECT_EQ(g.prefs().getInt("Dinheiro"), 500);
    EXPECT_EQ(jogo::texto(g.gc().dinheiroTela), "480");
}

TEST_F(OffersTest, FailuresCloseTheLoadingScreenAndReturn) {
    // The two ways to fail come at different moments: no advert arrives at all, or one arrives and
    // then cannot be shown. Both must end in the same place, with the offer button and the loading
    // screen put away and nothing paid.
    for (std::string fill : {"nofill", "fail-show"}) {
        SCOPED_TRACE(fill);
        GameHarness& g = startAllowed({.ads = fill});
        ASSERT_TRUE(g.runUntilState(Estado::Jogando, 3));
        oferecer(g, 700, 480);
        g.gc().CarregarPropagandaBotao();
        g.seconds(1.5);
        EXPECT_EQ(g.gc().EstadoAtual, Estado::Jogando);
        EXPECT_FALSE(jogo::animador(g.gc().botaoRecompensa)->getBool("Mostrar"));
        EXPECT_EQ(jogo::animador(g.gc().telaCarregandoPropagandaRecompensa)->getInteger("Mostrar"), 0);
        EXPECT_EQ(g.prefs().getInt("Dinheiro"), 500);
    }
}

// The advert would answer only at 40 s, so the wait is ended by the player. The amount on the
// loading screen counts up from +0 to the 70 on offer, and the give-up button must stay hidden
// until 15 s have passed.
TEST_F(OffersTest, GivingUpAfterFifteenSecondsNeverShowsTheLateAdvert) {
    GameHarness& g = startAllowed({.adsDelay = 40});
    ASSERT_TRUE(g.runUntilState(Estado::Jogando, 3));
    oferecer(g, 70, 480);
    g.gc().CarregarPropagandaBotao();
    g.frames(1);
    EXPECT_EQ(jogo::texto(g.gc().dinheiroTelaPropaganda), "+0");
    // With the single frame before it this stops just short of 15 s; the 0.3 s that follow cross
    // the limit. The two checks together pin the moment the button appears.
    g.seconds(14.9);
    EXPECT_FALSE(g.gc().botaoFecharPropaganda->activeSelf());
    g.seconds(0.3);
    EXPECT_EQ(jogo::texto(g.gc().dinheiroTelaPropaganda), "+70");
    plat::GameObject* fechar = g.gc().botaoFecharPropaganda.get();
    ASSERT_TRUE(fechar->activeSelf());
    EXPECT_FLOAT_EQ(fechar->localPosition().x, 1.63f);
    EXPECT_FLOAT_EQ(fechar->localPosition().y, -0.32f);
    ASSERT_TRUE(g.tap("botaoFecharPropaganda"));
    EXPECT_EQ(g.gc().EstadoAtual, Estado::Jogando);
    EXPECT_FALSE(g.gc().recompensaAdBotao);
    EXPECT_FALSE(fechar->activeSelf());
    // About 45 s have now passed since the request, beyond the 40 s at which its advert arrives,
    // so the late answer has come in and must have been dropped without a show.
    g.seconds(30);
    EXPECT_EQ(count(ads(g).log(), "rewarded show"), 0);
}

// The given-up advert still answers at 20 s, while a second request loads.
TEST_F(OffersTest, LateAnswerOfAGivenUpAdvertLeavesTheNextRequestAlone) {
    // A late success could open an advert over the new request, and a late failure could close the
    // new request's loading screen; each fill covers one of these.
    for (std::string fill : {"fill", "nofill"}) {
        SCOPED_TRACE(fill);
        GameHarness& g = startAllowed({.ads = fill, .adsDelay = 20});
        ASSERT_TRUE(g.runUntilState(Estado::Jogando, 3));
        oferecer(g, 70, 480);
        GameControllerClassicMode& gc = g.gc();
        gc.CarregarPropagandaBotao();
        g.seconds(15.2);
        ASSERT_TRUE(g.tap("botaoFecharPropaganda"));
        ASSERT_EQ(gc.EstadoAtual, Estado::Jogando);
        gc.CarregarPropagandaBotao();
        // The first request was made at 0 s and answers at 20 s; the second was made at about 15.2
        // s and answers at about 35.2 s. Stopping near 21.2 s puts the check after the first
        // answer and well before the second.
        g.seconds(6);
        EXPECT_EQ(gc.EstadoAtual, Estado::CarregandoPropaganda);
        EXPECT_EQ(jogo::animador(gc.telaCarregandoPropagandaRecompensa)->getInteger("Mostrar"), 1);
        EXPECT_EQ(count(ads(g).log(), "rewarded show"), 0);
    }
}

// The advert arrives at 16 s, one second after the give-up button came up, so both are present at
// once. The tap lands on the advert: the request stays alive, and the 70 is still paid on top of
// the 480 shown once the 8 s of watching are over.
TEST_F(OffersTest, ShownAdvertCoversTheGiveUpButtonUntilItCloses) {
    GameHarness& g = startAllowed({.adsDelay = 16, .adsWatch = 8});
    ASSERT_TRUE(g.runUntilState(Estado::Jogando, 3));
    oferecer(g, 70, 480);
    g.gc().CarregarPropagandaBotao();
    ASSERT_TRUE(g.runUntil([&] { return ads(g).fullscreenShowing(); }, 17));
    ASSERT_TRUE(g.gc().botaoFecharPropaganda->activeSelf());
    ASSERT_TRUE(g.tap("botaoFecharPropaganda"));
    EXPECT_TRUE(ads(g).fullscreenShowing());
    EXPECT_EQ(g.gc().EstadoAtual, Estado::CarregandoPropaganda);
    EXPECT_TRUE(g.gc().recompensaAdBotao);
    EXPECT_TRUE(g.runUntil([&] { return g.prefs().getInt("Dinheiro") == 550; }, 9));
}

// The state saved before this advert is FimDeJogo, unlike for the money advert. A closed handler
// that simply put the saved state back would undo the continue, which has already set the game to
// Caindo.
TEST_F(OffersTest, ContinueLeavesTheGameFallingAfterTheClosedHandler) {
    GameHarness& g = startAllowed();
    ASSERT_TRUE(g.runUntilState(Estado::Jogando, 3));
    g.gc().ChamarGameOver();
    g.seconds(1.2);
    ASSERT_TRUE(g.gc().botaoContinuarGameOver->getComponent<plat::BoxCollider2D>()->enabled());
    ASSERT_TRUE(g.tap("botaoContinuarGameOver"));
    EXPECT_EQ(g.gc().EstadoAtual, Estado::CarregandoPropaganda);
    EXPECT_EQ(g.gc().EstadoAnterior, Estado::FimDeJogo);
    ASSERT_TRUE(g.runUntil([&] { return g.gc().continuou; }, 8));
    EXPECT_EQ(g.gc().EstadoAtual, Estado::Caindo);
    // Two more frames give a handler that runs after the reward the chance to overwrite the state.
    g.frames(2);
    EXPECT_NE(g.gc().EstadoAtual, Estado::FimDeJogo);
    EXPECT_FALSE(g.gc().botaoContinuarGameOver->getComponent<plat::BoxCollider2D>()->enabled());
    EXPECT_EQ(jogo::animador(g.gc().gameOverTela)->getInteger("Abrir"), 0);
    // A close repeated by the SDK finds the game moved on and leaves it there.
    g.gc().PropagandaContinuarFechada(nullptr, {});
    EXPECT_EQ(g.gc().EstadoAtual, Estado::Caindo);
}

TEST_F(OffersTest, BannerIsRetriedEveryThreeSecondsUntilOneLoads) {
    // Each failed try costs 3 s of waiting and 0.5 s of loading. The fourth would come at about
    // 13.5 s, so a run of 12.5 s sees exactly three.
    GameHarness& g = startAllowed({.ads = "nofill", .adsDelay = 0.5});
    g.seconds(12.5);
    // Tries at about 3, 6.5 and 10 s: each waits 3 s after the last failure.
    EXPECT_EQ(count(ads(g).log(), "banner create"), 3);
    EXPECT_FALSE(ads(g).bannerShowing());
}

TEST_F(OffersTest, EachPlatformUsesItsOwnAdvertUnits) {
    struct Caso {
        plat::Platform plataforma;
        std::string banner, botao, continuar;
    } casos[] = {
        {plat::Platform::Android, "vantorel-android/banner", "vantorel-android/rewarded-money",
         "vantorel-android/rewarded-continue"},
        {plat::Platform::IPhone, "iphone/banner", "iphone/money", "iphone/continue"},
        {plat::Platform::Other, "other/banner", "other/money", "other/continue"},
    };
    // Android is checked with the units the game already has. For the other two platforms the
    // fields are overwritten right after the start, before the first banner is requested at about
    // 3 s; set later, they would miss it.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.banner);
        GameHarness& g = startAllowed({.platform = c.plataforma});
        GameControllerClassicMode& gc = g.gc();
        if (c.plataforma != plat::Platform::Android) {
            const bool iphone = c.plataforma == plat::Platform::IPhone;
            (iphone ? gc.ID_Banner_IPhone : gc.ID_Banner_Exemplo) = c.banner;
            (iphone ? gc.ID_Recompensa_Botao_IPhone : gc.ID_Recompensa_Botao_Exemplo) = c.botao;
            (iphone ? gc.ID_Recompensa_Continuar_IPhone : gc.ID_Recompensa_Continuar_Exemplo) = c.continuar;
        }
        ASSERT_TRUE(g.runUntil([&] { return count(ads(g).log(), "banner create") == 1; }, 7));
        gc.CarregarPropagandaBotao();
        gc.CarregarPropagandaContinuar();
        EXPECT_EQ(count(ads(g).log(), "banner create " + c.banner), 1);
        EXPECT_EQ(count(ads(g).log(), "rewarded create " + c.botao), 1);
        EXPECT_EQ(count(ads(g).log(), "rewarded create " + c.continuar), 1);
    }
}

// The second pass has the internet but uses the plain start instead of startAllowed, so only the
// time check is lacking. Ten seconds go well past the 3 s at which an allowed game asks for its
// first banner.
TEST_F(GameTest, NoBannerWithoutTheInternetOrTheTimeCheck) {
    for (bool internet : {false, true}) {
        GameHarness& g = start({.internet = internet});
        g.seconds(10);
        auto* sdk = dynamic_cast<plat::SimulatedAdsSdk*>(g.engine().ads());
        EXPECT_FALSE(sdk->bannerShowing());
        EXPECT_EQ(count(sdk->log(), "banner create"), 0);
    }
}

TEST_F(OffersTest, BannerLoadsAndGoesAwayWithAReward) {
    GameHarness& g = startAllowed();
    g.seconds(5);
    EXPECT_TRUE(ads(g).bannerShowing());
    EXPECT_TRUE(g.find("AnuncioBanner")->activeSelf());
    ASSERT_TRUE(g.runUntilState(Estado::Jogando, 1));
    oferecer(g, 70, 480);
    g.gc().CarregarPropagandaBotao();
    g.seconds(8);
    EXPECT_FALSE(ads(g).bannerShowing());
    EXPECT_FALSE(g.find("AnuncioBanner")->activeSelf());
    // The count must still be one after a further 10 s: a banner removed by a reward is not
    // requested again by the retry that follows failed loads.
    g.seconds(10);
    EXPECT_EQ(count(ads(g).log(), "banner create"), 1);
}

// The window's loop at rest, headless: it sleeps to each deadline the engine
// gives, and from a sleep with none only a thread's post wakes it (waited
// for a while in real time). True when it came to sleep until input.
bool sleepsUntilInput(plat::Engine& e, std::vector<float>& wakes) {
    // Twenty wakes is the bound that turns a loop which keeps asking for frames into a false
    // result instead of an endless run.
    while (wakes.size() < 20) {
        float due = e.nextDeadline();
        const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        // An infinite deadline may only mean that a background thread has not posted yet, so it is
        // believed only after it has held for half a second of real time.
        while (std::isinf(due) && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            due = e.nextDeadline();
        }
        if (std::isinf(due)) return true;
        wakes.push_back(due);
        // The sleep is passed apart from the frame's own length, so both together reach the
        // deadline. One nearer than a frame gives no sleep rather than a negative one.
        e.frame(GameHarness::kFrame, std::max(due - GameHarness::kFrame, 0.f));
    }
    return false;
}

// Offers allowed and the banner loaded: nothing is left to retry, and a
// window at rest sleeps until the player touches it.
TEST_F(OffersTest, AtRestWithTheBannerUpTheWindowSleepsUntilInput) {
    GameHarness& g = startAllowed();
    g.seconds(2);  // the first board comes in at the full rate
    std::vector<float> wakes;
    ASSERT_TRUE(sleepsUntilInput(g.engine(), wakes)) << "still due after " << wakes.size() << " wakes";
    EXPECT_TRUE(ads(g).bannerShowing()) << "the banner's load never woke the window";
    EXPECT_EQ(g.gc().EstadoAtual, Estado::Jogando);
    EXPECT_LE(wakes.size(), 6u);
    g.engine().frame(GameHarness::kFrame, 60);  // a minute asleep
    EXPECT_TRUE(std::isinf(g.engine().nextDeadline()));
}

}  // namespace
}  // namespace vantorel::test
