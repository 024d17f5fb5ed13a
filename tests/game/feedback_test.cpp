/*
 * Checks the controller's feedback to the player: sound effects, vibration and the pop-ups that
 * show points won. The controller is created disabled, so nothing happens but what a test calls or
 * starts as a routine, and each test builds just the scene objects it needs. Extra voices and
 * pop-ups are copies that keep the name of their original, so the tests follow their lifetime by
 * counting objects of that name.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "core/scene_access.h"
#include "platform/audio/audio.h"
#include "scene/anim_builders.h"
#include "support/engine_fixture.h"

namespace {

using GC = GameControllerClassicMode;
using plat::ObjRef;

class FeedbackTest : public plat::test::EngineTest {
protected:
    // Sound and vibration are switched on here; the tests for the off case set the preference back
    // to 0 before calling.
    void SetUp() override {
        gc = &scene().create("GameController")->addComponent<GC>();
        gc->enabled = false;  // no start-up or frame step; routines and direct calls only
        engine().prefs().setInt("Som", 1);
        engine().prefs().setInt("Vibrar", 1);
    }
    // Objects already waiting to be destroyed are left out, so a count falls as soon as a copy is
    // given up. The original comes first in the list, then its copies.
    std::vector<ObjRef> objetosChamados(const std::string& nome) {
        std::vector<ObjRef> achados;
        for (ObjRef o : scene().allObjects())
            if (o->name() == nome && !o->pendingDestroy()) achados.push_back(o);
        return achados;
    }
    GC* gc = nullptr;
};

// A silent clip at 1000 samples a second, so its length in samples is its length in milliseconds:
// 0.5 s gives 500.
plat::AudioClipRef clipe(float segundos) {
    auto c = std::make_shared<plat::AudioClip>();
    c->sampleRate = 1000;
    c->samples.assign(size_t(segundos * 1000), 0.f);
    return c;
}

TEST_F(FeedbackTest, ASecondSoundGetsAnExtraVoiceForItsPlayingTime) {
    gc->efeitosSonoros = scene().create("efeitosSonoros");
    plat::AudioSource& principal = gc->efeitosSonoros->addComponent<plat::AudioSource>();
    // The extra voice has to take over this pitch, as its lifetime below depends on it.
    principal.pitch = 2.f;
    const plat::AudioClipRef longo = clipe(2.f), curto = clipe(0.5f);

    gc->TocarEfeitoSonoro(longo, 0.8f);
    gc->TocarEfeitoSonoro(curto, 0.3f);

    // The second sound must not cut off the first: the main source keeps its clip and volume while
    // a copy plays the other.
    EXPECT_EQ(principal.clip, longo);
    EXPECT_FLOAT_EQ(principal.volume(), 0.8f);
    const auto vozes = objetosChamados("efeitosSonoros");
    ASSERT_EQ(vozes.size(), 2u);
    const auto* extra = jogo::comp<plat::AudioSource>(vozes[1]);
    EXPECT_EQ(extra->clip, curto);
    EXPECT_FLOAT_EQ(extra->volume(), 0.3f);
    EXPECT_TRUE(extra->isPlaying());

    runSeconds(0.2f);  // 0.5 s of clip at pitch 2 lasts 0.25 s
    EXPECT_EQ(objetosChamados("efeitosSonoros").size(), 2u);
    runSeconds(0.1f);
    EXPECT_EQ(objetosChamados("efeitosSonoros").size(), 1u);
    // The long clip lasts 1 s at this pitch, so at 0.3 s it is still playing.
    EXPECT_TRUE(principal.isPlaying());
}

// Sounds made on a worker may not be ready when asked for; the voices the
// game takes, and how long they live, must not depend on that.
TEST_F(FeedbackTest, ASoundNotMadeYetTakesTheSameVoicesForTheSameTime) {
    gc->efeitosSonoros = scene().create("efeitosSonoros");
    plat::AudioSource& principal = gc->efeitosSonoros->addComponent<plat::AudioSource>();
    // Only declaredSamples tells the length: the clip has no samples and its made flag stays false
    // throughout the test.
    auto aindaPorFazer = [](float segundos) {
        auto c = std::make_shared<plat::AudioClip>();
        c->sampleRate = 1000;
        c->declaredSamples = size_t(segundos * 1000);
        c->made = std::make_shared<std::atomic<bool>>(false);
        return plat::AudioClipRef(c);
    };
    gc->TocarEfeitoSonoro(aindaPorFazer(1.f), 1.f);
    gc->TocarEfeitoSonoro(aindaPorFazer(0.5f), 1.f);
    EXPECT_TRUE(principal.isPlaying());
    EXPECT_EQ(objetosChamados("efeitosSonoros").size(), 2u);
    // At the normal pitch the short clip lasts 0.5 s, so its voice is there at 0.45 s and gone at
    // 0.55 s. The main one, 1 s long, has ended by 1.05 s.
    runSeconds(0.45f);
    EXPECT_EQ(objetosChamados("efeitosSonoros").size(), 2u);
    runSeconds(0.1f);
    EXPECT_EQ(objetosChamados("efeitosSonoros").size(), 1u);
    runSeconds(0.5f);
    EXPECT_FALSE(principal.isPlaying());
}

TEST_F(FeedbackTest, SoundSwitchedOffPlaysNothing) {
    engine().prefs().setInt("Som", 0);
    gc->efeitosSonoros = scene().create("efeitosSonoros");
    plat::AudioSource& principal = gc->efeitosSonoros->addComponent<plat::AudioSource>();
    gc->TocarEfeitoSonoro(clipe(1.f), 1.f);
    gc->TocarEfeitoSonoro(clipe(1.f), 1.f);
    EXPECT_FALSE(principal.isPlaying());
    // The one object left is the main source itself; no extra voice was made for the second call.
    EXPECT_EQ(objetosChamados("efeitosSonoros").size(), 1u);
}

// The Java calls themselves are the device's; here only the length handed over.
TEST_F(FeedbackTest, VibrationAsksTheDeviceForItsLengthAndWaitsAFrame) {
    device().setPlatform(plat::Platform::Android);
    // Android gained its effect-based vibration call with level 26, so at 25 the plain one that
    // takes a length is expected.
    android().setStaticField("android.os.Build$VERSION", "SDK_INT", int32_t(25));
    gc->startRoutine(gc->Vibrar(30), "Vibrar");
    runFrames(1);
    ASSERT_FALSE(android().calls().empty());
    EXPECT_NE(android().calls().back().find(" vibrate(30L)"), std::string::npos)
        << android().calls().back();
    EXPECT_EQ(gc->routineCount(), 1);  // it still waits its frame
    runFrames(1);
    EXPECT_EQ(gc->routineCount(), 0);
}

TEST_F(FeedbackTest, VibrationSwitchedOffEndsAtOnceWithoutCalls) {
    device().setPlatform(plat::Platform::Android);
    engine().prefs().setInt("Vibrar", 0);
    gc->startRoutine(gc->Vibrar(30), "Vibrar");
    runFrames(1);
    EXPECT_TRUE(android().calls().empty());
    // Unlike the routine that vibrates, this one does not stay for another frame: it is over
    // within the first.
    EXPECT_EQ(gc->routineCount(), 0);
}

TEST_F(FeedbackTest, OffAndroidVibrationOnlyWaitsItsFrame) {
    // The platform is left as the fixture has it, not set to Android. No call is made, yet the
    // routine stays for its frame, as it does on Android.
    gc->startRoutine(gc->Vibrar(30), "Vibrar");
    runFrames(1);
    EXPECT_TRUE(android().calls().empty());
    EXPECT_EQ(gc->routineCount(), 1);
}

TEST_F(FeedbackTest, PointsPopUpSitsBelowTheScoreFurtherRightForWiderScores) {
    gc->pontuacaoTela = scene().create("pontuacaoTela");
    gc->pontuacaoTela->setPosition({0.5f, 4.f, 0});
    gc->melhorPontuacaoTela = scene().create("melhorPontuacaoTela");
    gc->melhorPontuacaoTela->addComponent<plat::TextLabel>().text = "120";
    // A minimal animator, there because the pop-up's colour is passed as the integer Cor, which
    // the test reads back.
    auto cores = std::make_shared<plat::AnimatorController>();
    cores->defaultState = "Vazio";
    cores->states = {conteudo::anim::estado("Vazio", 1)};
    cores->ints = {{"Cor", 0}};
    gc->instaciaPontuacaoGanha = scene().create("instaciaPontuacaoGanha");
    gc->instaciaPontuacaoGanha->addComponent<plat::Animator>(cores);
    scene().create("Texto", gc->instaciaPontuacaoGanha)->addComponent<plat::TextLabel>();
    // The template stays inactive; what the calls show are copies of it.
    gc->instaciaPontuacaoGanha->setActive(false);

    struct Caso {
        int pontuacao, cor;
        float x;
        int corMostrada;
    };
    // The place depends on the digits of the score: one digit gives x -1.4, two -1.1 and three
    // -0.9. A colour of -1 leaves the choice to the controller, which takes 6 up to the best score
    // of 120 and 7 from 121 on; another number, like the 3, is used as given.
    const Caso casos[] = {{9, -1, -1.4f, 6},  {10, -1, -1.1f, 6},  {99, -1, -1.1f, 6},
                          {100, -1, -0.9f, 6}, {120, -1, -0.9f, 6}, {121, -1, -0.9f, 7}, {121, 3, -0.9f, 3}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pontuacao);
        gc->pontuacao = c.pontuacao;
        gc->MostrarPontosGanhos(5, c.cor);
        const ObjRef popup = objetosChamados("instaciaPontuacaoGanha").back();
        EXPECT_FLOAT_EQ(popup->position().x, c.x);
        EXPECT_FLOAT_EQ(popup->position().y, 3.3f);
        EXPECT_EQ(jogo::animador(popup)->getInteger("Cor"), c.corMostrada);
        EXPECT_EQ(jogo::texto(jogo::filho(popup, 0)), "+5");
        popup->setPosition({3, 0, 0});  // out of the next one's way
    }
    runSeconds(2.9f);
    // Seven pop-ups and the template. No time passes between the calls, so all seven end together,
    // between 2.9 s and 3.1 s.
    EXPECT_EQ(objetosChamados("instaciaPontuacaoGanha").size(), 8u);
    runSeconds(0.2f);
    EXPECT_EQ(objetosChamados("instaciaPontuacaoGanha").size(), 1u);  // the template stays
}

// Chained points land on live pop-ups: each stacks under the one it would
// cover (the score is above them); one far to the side keeps its place.
TEST_F(FeedbackTest, PointsPopUpsStackInsteadOfOverprinting) {
    gc->pontuacaoTela = scene().create("pontuacaoTela");
    gc->pontuacaoTela->setPosition({0.5f, 4.f, 0});
    gc->instaciaPontuacaoGanha = scene().create("instaciaPontuacaoGanha");
    scene().create("Texto", gc->instaciaPontuacaoGanha)->addComponent<plat::TextLabel>();
    gc->instaciaPontuacaoGanha->setActive(false);
    gc->pontuacao = 50;
    // Three calls with no frame between them, so each pop-up finds the earlier ones still in
    // place.
    for (int i = 0; i < 3; ++i) gc->MostrarPontosGanhos(10, 6);
    std::vector<float> alturas;
    for (ObjRef p : objetosChamados("instaciaPontuacaoGanha"))
        if (p->activeSelf()) alturas.push_back(p->position().y);
    ASSERT_EQ(alturas.size(), 3u);
    // Each step down is 0.45, which gives heights of 3.3, 2.85 and 2.4.
    EXPECT_FLOAT_EQ(alturas[0], 3.3f);
    EXPECT_FLOAT_EQ(alturas[1], 3.3f - 0.45f);
    EXPECT_FLOAT_EQ(alturas[2], 3.3f - 0.9f);

    // Index 0 is the template, so 2 is the second pop-up. With it gone, the next one takes the
    // free place at 2.85 rather than going below the one at 2.4.
    objetosChamados("instaciaPontuacaoGanha")[2]->setPosition({0.5f, 5.f, 0});  // the one at 2.85 moves aside
    gc->MostrarPontosGanhos(10, 6);
    EXPECT_FLOAT_EQ(objetosChamados("instaciaPontuacaoGanha").back()->position().y, 3.3f - 0.45f);  // the freed slot
}

}  // namespace
