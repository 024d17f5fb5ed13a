/*
 * Drives the controller's Shake by writing its fields directly, then stepping one engine frame and
 * one Shake call at a time. ShakeTest builds the smallest scene Shake needs, and its tests read
 * back the local positions of walls and camera together with the shake's own fields. A shake
 * starts either from a jerk of the device or from a strength put in balancoMagnitude.
 * ShakeHintTest adds a field of column heads and pieces and runs the PrecisaShake routine on it;
 * that routine and Shake meet in the hint's "fade" flag.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "core/scene_access.h"
#include "pieces/piece_layer.h"
#include "platform/physics/layers.h"
#include "support/engine_fixture.h"

namespace {

using GC = GameControllerClassicMode;
using plat::ObjRef;
using plat::Vec3;

std::shared_ptr<plat::AnimatorController> dica() {
    auto c = std::make_shared<plat::AnimatorController>();
    c->defaultState = "Vazio";
    c->bools = {{"fade", false}};
    plat::AnimState s;
    s.name = "Vazio";
    c->states.push_back(s);
    return c;
}

// A bare controller with walls, a camera on a holder and the hint screen.
// Each step is one engine frame followed by one Shake, as the frame step does.
class ShakeTest : public plat::test::EngineTest {
protected:
    // Both rest positions differ from the origin, so a shake that returned to zero instead of its
    // base would fail the tests.
    static constexpr Vec3 kBaseLimites{1, 2, 0};
    static constexpr Vec3 kBaseCamera{0, 0, -10};

    void SetUp() override {
        gc = &scene().create("GameController")->addComponent<GC>();
        // A disabled controller does not take its own frame step, so passo stays the one place
        // that calls Shake.
        gc->enabled = false;
        gc->limites = scene().create("limites");
        gc->limites->setLocalPosition(kBaseLimites);
        gc->cameraPrincipal = scene().create("cameraPrincipal", scene().create("SuporteCamera"));
        gc->cameraPrincipal->setLocalPosition(kBaseCamera);
        gc->shakeTela = scene().create("shakeTela");
        gc->shakeTela->addComponent<plat::Animator>(dica());
        // The bases must equal the positions set above: strokes are measured from them, and the
        // end of a shake snaps back to them.
        gc->posLimiteBase = kBaseLimites;
        gc->posBaseCam = kBaseCamera;
        gc->porcentagemShake = 0;
        gc->sensibilidadeAcelerometro = 1;
        gc->EstadoAtual = Estado::Jogando;
    }
    // The default acceleration has squared length 1, below the threshold of 4 at sensitivity 1, so
    // a plain passo() never starts a shake by itself. The acceleration is set before the frame so
    // that the Shake after it works with the new value.
    void passo(Vec3 aceleracao = {0, -1, 0}) {
        backend().setAcceleration(aceleracao);
        runFrames(1);
        gc->Shake();
    }
    Vec3 limites() const { return gc->limites->localPosition(); }
    Vec3 camera() const { return gc->cameraPrincipal->localPosition(); }
    bool fade() const { return jogo::animador(gc->shakeTela)->getBool("fade"); }

    GC* gc = nullptr;
};

TEST_F(ShakeTest, OnlyAJerkAboveFourWhilePlayingStartsAShake) {
    // The value compared with 4 is the squared length times the sensitivity: 2.01 gives 4.04 and
    // starts, 1.5 at sensitivity 2 gives 4.5 and starts, 3 at 0.4 gives 3.6 and does not. In the
    // last three rows the value is 9, so the state alone holds the shake back.
    const struct {
        Estado estado;
        Vec3 g;
        float sensibilidade;
        bool dispara;
    } casos[] = {
        {Estado::Jogando, {0, -2, 0}, 1, false},      // exactly 4 does not count
        {Estado::Jogando, {0, -2.01f, 0}, 1, true},
        {Estado::Jogando, {1.5f, 0, 0}, 2, true},     // sensitivity scales the squared length
        {Estado::Jogando, {0, -3, 0}, 0.4f, false},
        {Estado::Caindo, {0, -3, 0}, 1, false},
        {Estado::UnindoCombinacoes, {0, -3, 0}, 1, false},
        {Estado::Pausado, {0, -3, 0}, 1, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << int(c.estado) << " " << c.g.x << "," << c.g.y << " x" << c.sensibilidade);
        gc->EstadoAtual = c.estado;
        gc->sensibilidadeAcelerometro = c.sensibilidade;
        // These fields are put back for each case because a case that starts a shake changes them.
        // combinacoesVerificadas begins true so that its clearing by a new shake can be seen.
        gc->porcentagemShake = 0;
        gc->balancouCelular = false;
        gc->combinacoesVerificadas = true;
        passo(c.g);
        EXPECT_EQ(gc->balancouCelular, c.dispara);
        EXPECT_EQ(gc->EstadoAtual, c.dispara ? Estado::Caindo : c.estado);
        EXPECT_EQ(gc->porcentagemShake > 0, c.dispara);
        EXPECT_EQ(gc->combinacoesVerificadas, !c.dispara);
    }
}

TEST_F(ShakeTest, RequestStrengthPicksSizeAndPaceFromTheTable) {
    const struct {
        float pedido, porcentagem, tempo, distancia;
    } casos[] = {{4, 1.0f, 0.2f, 0.19f},    {5, 1.2f, 0.19f, 0.2125f}, {6, 1.2f, 0.18f, 0.235f},
                 {7, 1.4f, 0.17f, 0.2575f}, {8, 1.4f, 0.17f, 0.28f},   {20, 1.4f, 0.16f, 0.28f},
                 {3.99f, 0, 0, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pedido);
        gc->porcentagemShake = 0;
        jogo::setBool(gc->shakeTela, "fade", true);
        gc->EstadoAtual = Estado::Caindo;
        gc->balancoMagnitude = c.pedido;
        passo();
        EXPECT_FLOAT_EQ(gc->porcentagemShake, c.porcentagem);
        EXPECT_FLOAT_EQ(gc->tempoAlvoShake, c.tempo);
        EXPECT_NEAR(gc->distanciaAlvoShake, c.distancia, 1e-6);
        EXPECT_EQ(fade(), c.porcentagem == 0);  // a starting shake hides the hint
        // Starting a shake uses up the request; left in place, it could start another one later.
        if (c.porcentagem > 0) {
            EXPECT_EQ(gc->balancoMagnitude, 0.f);
        }
    }
}

TEST_F(ShakeTest, StrokesShrinkTurnToANewDiagonalAndEndExactlyAtRest) {
    gc->EstadoAtual = Estado::Caindo;
    gc->balancoMagnitude = 4;
    struct Traco {
        float porcentagem;
        int escolha;
        Vec3 alvo, alvoCam;
    };
    // A stroke keeps its porcentagemShake from start to end, so a changed value marks the next one
    // and an exact comparison is enough. The limit of 120 frames only stops the loop if the shake
    // never ends; about 36 are expected.
    std::vector<Traco> tracos;
    int quadros = 0;
    for (; quadros < 120; ++quadros) {
        passo();
        if (gc->porcentagemShake <= 0) break;
        if (tracos.empty() || tracos.back().porcentagem != gc->porcentagemShake)
            tracos.push_back({gc->porcentagemShake, gc->escolhaShake, gc->shakeAlvo, gc->posAlvoCam});
        EXPECT_EQ(limites().z, kBaseLimites.z);
        EXPECT_EQ(camera().z, kBaseCamera.z);
    }
    ASSERT_GE(tracos.size(), 5u);
    const float fatores[] = {1.0f, 0.8f, 0.6f, 0.4f, 0.2f};
    for (size_t i = 0; i < tracos.size(); ++i) {
        SCOPED_TRACE(i);
        const Traco& t = tracos[i];
        // Past the fifth stroke only what float steps of 0.2 leave over.
        EXPECT_NEAR(t.porcentagem, i < 5 ? fatores[i] : 0.f, 1e-5);
        if (i > 0) {
            EXPECT_NE(t.escolha, tracos[i - 1].escolha);
        }
        // The second stroke, for example, reaches 0.19 x 0.8 = 0.152 on each axis. escolhaShake
        // picks the signs of x and y: 0 is (+,+), 1 is (+,-), 2 is (-,+) and 3 is (-,-).
        const float d = 0.19f * t.porcentagem;
        const Vec3 desvio = t.alvo - kBaseLimites;
        EXPECT_NEAR(desvio.x, t.escolha < 2 ? d : -d, 1e-5);
        EXPECT_NEAR(desvio.y, t.escolha % 2 == 0 ? d : -d, 1e-5);
        // The camera goes against the walls, by 0.4 of their whole target and not just of the
        // offset: a wall target of x 1.19 puts the camera at x -0.476.
        EXPECT_NEAR(t.alvoCam.x, -0.4f * t.alvo.x, 1e-6);
        EXPECT_NEAR(t.alvoCam.y, -0.4f * t.alvo.y, 1e-6);
        EXPECT_EQ(t.alvoCam.z, kBaseCamera.z);
    }
    EXPECT_NEAR(quadros / 60.f, 0.2f * 3.0f, 0.1f);  // 0.2 s x (1 + 0.8 + 0.6 + 0.4 + 0.2)
    passo();  // the frame after the last stroke snaps back
    EXPECT_EQ(limites(), kBaseLimites);
    EXPECT_EQ(camera(), kBaseCamera);
    EXPECT_FALSE(gc->balancouCelular);
}

TEST_F(ShakeTest, MergeHoldsTheWallsAndPauseFreezesEverything) {
    gc->EstadoAtual = Estado::UnindoCombinacoes;
    gc->balancoMagnitude = 4;
    // Six frames are 0.1 s, half of the first 0.2 s stroke, so the camera is caught on its way
    // while the merge keeps the walls at their base.
    for (int i = 0; i < 6; ++i) passo();
    EXPECT_EQ(limites(), kBaseLimites);
    EXPECT_NE(camera(), kBaseCamera);

    gc->EstadoAtual = Estado::Caindo;
    passo();
    const Vec3 parede = limites(), vista = camera();
    const float tempo = gc->tempoAtualShake;
    gc->EstadoAtual = Estado::Pausado;
    // A jerk of squared length 25 during the pause must neither move anything nor leave a request
    // behind that would fire on resuming.
    for (int i = 0; i < 30; ++i) passo({0, -5, 0});
    EXPECT_EQ(limites(), parede);
    EXPECT_EQ(camera(), vista);
    EXPECT_EQ(gc->tempoAtualShake, tempo);
    EXPECT_EQ(gc->balancoMagnitude, 0.f);

    gc->EstadoAtual = Estado::Caindo;
    // One second is more than the rest of the shake needs, so it must go on from where it froze
    // and finish.
    for (int i = 0; i < 60; ++i) passo();
    EXPECT_EQ(limites(), kBaseLimites);
    EXPECT_EQ(camera(), kBaseCamera);
}

TEST_F(ShakeTest, MovingWallsPushThePileInsteadOfPassingThroughIt) {
    // World height of the floor's centre: local y -1 under walls resting at y 2 gives 1.
    const float chaoY = -1.f + kBaseLimites.y;
    // The boxes are children of limites, so moving that one object carries floor and walls into
    // the piece.
    auto caixa = [&](const char* nome, float x, float y, plat::Vec2 tamanho) {
        ObjRef o = scene().create(nome, gc->limites);
        o->setLocalPosition({x, y, 0});
        o->addComponent<plat::BoxCollider2D>().setSize(tamanho);
    };
    caixa("Chao", 0, -1, {4, 0.4f});
    caixa("ParedeEsquerda", -1, 0, {0.2f, 3});
    caixa("ParedeDireita", 1, 0, {0.2f, 3});
    ObjRef peca = scene().create("1");
    peca->setPosition(kBaseLimites + Vec3{0, -0.5f, 0});
    peca->addComponent<plat::RigidBody2D>();
    peca->addComponent<plat::BoxCollider2D>().setSize({0.5f, 0.5f});
    // The piece starts slightly above the floor and settles first, so that antes is a resting
    // position and later movement comes from the shake.
    for (int i = 0; i < 60; ++i) passo();
    const Vec3 antes = peca->position();

    gc->EstadoAtual = Estado::Caindo;
    gc->balancoMagnitude = 8;
    float maiorDesvio = 0;
    for (int i = 0; i < 150; ++i) {
        passo();
        const Vec3 p = peca->position();
        maiorDesvio = std::max(maiorDesvio, std::fabs(p.x - antes.x));
        // The limits follow the walls as they move. Wall centres stand 1 to each side and are 0.2
        // thick, which puts their inner faces 0.9 from the middle.
        const float xParede = limites().x;
        ASSERT_GT(p.x, xParede - 0.9f) << i;
        ASSERT_LT(p.x, xParede + 0.9f) << i;
        ASSERT_GT(p.y, chaoY) << i;
    }
    EXPECT_GT(maiorDesvio, 0.05f);
    EXPECT_EQ(limites(), kBaseLimites);
}

// The hint, on a hand-built field: column heads in a row at y 3, static
// boxes as pieces, the ones that only make up the count far to the side.
class ShakeHintTest : public ShakeTest {
protected:
    void SetUp() override {
        ShakeTest::SetUp();
        gc->pecas = scene().create("pecas");
        const float colunas[] = {-1.24f, -0.62f, 0.f, 0.62f, 1.24f};
        for (int i = 0, c = 0; i < 15; ++i) {
            const bool cabeca = i == 0 || i == 4 || i == 7 || i == 11 || i == 14;
            ObjRef cel = scene().create("Losango" + std::to_string(i));
            cel->setPosition({cabeca ? colunas[c++] : 20.f, 3.f, 0});
            gc->losangosFundo.push_back(cel);
        }
    }
    void campo(int pecas, bool cabecasCheias) {
        // The loop runs over a copy because destroying a piece changes the child list being
        // walked.
        for (ObjRef p : std::vector<ObjRef>(gc->pecas->children())) scene().destroyImmediate(p);
        const size_t cabecas[] = {0, 4, 7, 11, 14};
        for (int i = 0; i < pecas; ++i) {
            ObjRef p = scene().create("1", gc->pecas);
            p->setLayer(p->scene().layers().index(jogo::kCamadaPecas));
            const bool naCabeca = i < (cabecasCheias ? 5 : 4);  // without the last, column E stays free
            // Surplus pieces count towards the total but stand far from every head, so they cannot
            // block one.
            p->setPosition(naCabeca ? gc->losangosFundo[cabecas[i]]->position() : Vec3{40.f + float(i), -5, 0});
            p->addComponent<plat::BoxCollider2D>().setSize({0.5f, 0.5f});
        }
        runFrames(1);
    }
};

TEST_F(ShakeHintTest, HintShowsAfterThreeSecondsOfRestOnlyWhenEveryHeadIsBlocked) {
    const struct {
        int pecas;
        bool cabecasCheias, mostra;
    } casos[] = {{17, true, true}, {5, true, true}, {18, true, false}, {17, false, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.pecas << " " << c.cabecasCheias);
        campo(c.pecas, c.cabecasCheias);
        // The flag starts opposite to the expected result, so the routine has to write it in both
        // directions. With all heads blocked the hint still shows at 17 pieces and no longer at
        // 18.
        jogo::setBool(gc->shakeTela, "fade", !c.mostra);
        gc->tempoPecasParadas = 3;
        gc->startRoutine(gc->PrecisaShake(0), "PrecisaShake");
        runFrames(2);
        EXPECT_EQ(fade(), c.mostra);
        EXPECT_EQ(gc->routineCount(), 0);
    }
}

TEST_F(ShakeHintTest, ShortRestLooksAgainWhenThreePointOneSecondsWouldHavePassed) {
    campo(17, true);
    // The first look comes at 4 s and finds 1 s of rest, so the next is due 3.1 - 1 = 2.1 s later,
    // at 6.1 s. The checks at 6.05 s and 6.2 s stand on either side of it.
    gc->tempoPecasParadas = 1;
    gc->startRoutine(gc->PrecisaShake(4), "PrecisaShake");
    runSeconds(4.05f);
    EXPECT_FALSE(fade());
    EXPECT_EQ(gc->routineCount(), 1);  // waiting another 2.1 s

    gc->tempoPecasParadas = 3;  // the frame step is off here; the test moves the rest timer
    runSeconds(2.f);
    EXPECT_FALSE(fade());
    runSeconds(0.15f);
    EXPECT_TRUE(fade());
    EXPECT_EQ(gc->routineCount(), 0);
}

}  // namespace
