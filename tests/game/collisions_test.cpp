/*
 * Checks what an impact between pieces, or a piece falling out of the field, does to the score,
 * the sounds, the vibration and the controller's state. The fixture places two pieces and hands
 * made-up contacts straight to onContactEnter, so each test chooses the speed and the moment; one
 * test leaves the contact to real physics. Results are read back from the controller's fields, the
 * audio sources in the scene and the list of vibrations, which is emptied by reading it. The order
 * in SetUp matters: what start-up left behind is dropped before the pieces are placed.
 */
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "game/turn_fixture.h"
#include "pieces/collision_checker.h"
#include "pieces/destruir_pecas_controller.h"

namespace {

using namespace vantorel::test;

class Collisions : public TurnTest {
protected:
    GameSetup ajustes() override { return {.platform = plat::Platform::Android}; }
    void SetUp() override {
        TurnTest::SetUp();
        game().seconds(0.7);
        esquecerSons();
        // Called only to empty the list, so that a vibration from start-up is not counted by a
        // test.
        vibracoes();
        atingida = pecaEm(2, 0, 4);
        outra = pecaEm(1, 1, 5);
        game().frames(1);  // their impact listeners find the controller
    }
    // Feeds the contact to the listener of atingida without physics. The speed is given as a
    // positive number and goes in as the downward vector {0, -s}.
    void impacto(Obj com, float s) {
        jogo::comp<CollisionChecker>(atingida)->onContactEnter({com, {0, -s}});
    }
    // Volume of the impact sound playing, if any.
    std::optional<float> volumeImpacto() {
        // The match is by clip, so it does not matter which of the acColisao clips was picked;
        // nullopt means that none of them is on a source.
        for (Obj o : game().scene().allObjects())
            if (const auto* a = jogo::comp<plat::AudioSource>(o))
                for (const plat::AudioClipRef& c : gc().acColisao)
                    if (a->clip == c) return a->volume();
        return std::nullopt;
    }
    // The listener here is the zone's, not the piece's: the falling piece is the other party of
    // the contact. An empty Obj may be passed too.
    void cair(Obj peca) {
        jogo::comp<DestruirPecasController>(game().find("ZonaDeDestruicao"))->onContactEnter({peca, {0, -5}});
    }
    bool somDeQueda() {
        // The two clips must have sounded with the same index: acJuncao[1] together with
        // acGrave[2] does not count.
        for (int r : {1, 2})
            if (soou(gc().acJuncao[size_t(r)]) && soou(gc().acGrave[size_t(r)])) return true;
        return false;
    }
    Obj atingida, outra;
};

// One impact and what must follow from it. An empty vibracoes means no vibration and an empty
// volume means no impact sound.
struct Batida {
    const char* nome;
    float s;
    bool contraPeca, tremendo;
    bool registra;                 // colidiu is updated
    std::vector<int> vibracoes;
    std::optional<float> volume;
};

class CollisionsImpact : public Collisions, public ::testing::WithParamInterface<Batida> {};

TEST_P(CollisionsImpact, FeedbackFollowsTheImpactSpeed) {
    const Batida& b = GetParam();
    gc().balancouCelular = b.tremendo;
    // Far above 1, so that the last check can tell a clock that was restarted from one that merely
    // ran on.
    gc().tempoUltimaColisao = 9;
    Obj parede = game().find("ZonaDeDestruicao");
    // Starts as a value that no accepted impact gives here: still atingida means ignored, outra
    // means a piece was hit, and an empty Obj means a wall.
    gc().colidiu = atingida;
    impacto(b.contraPeca ? outra : parede, b.s);
    EXPECT_TRUE(gc().colidiu == (!b.registra ? atingida : b.contraPeca ? outra : Obj{}));
    game().frames(1);
    EXPECT_EQ(vibracoes(), b.vibracoes);
    const std::optional<float> volume = volumeImpacto();
    // Has to stop the test on a mismatch, because the next step reads both values.
    ASSERT_EQ(volume.has_value(), b.volume.has_value());
    if (volume) {
        EXPECT_FLOAT_EQ(*volume, *b.volume);
    }
    // The limit is strict: at speed 2 the clock stays near 9, at 6.5 it is back below 1.
    EXPECT_EQ(gc().tempoUltimaColisao < 1, b.s > 2) << "strong impacts restart the impact clock";
}

// The rows sit on the edges. Speed 0.29 is ignored and 0.3 registers; 2 registers without
// feedback, unless a shake is on, which brings a sound at 0.3. From 13 upwards the feedback is
// capped: 40 gives the same vibration of 25 and volume of 1.
INSTANTIATE_TEST_SUITE_P(
    Speeds, CollisionsImpact,
    ::testing::Values(Batida{"BelowThreshold", 0.29f, true, false, false, {}, std::nullopt},
                      Batida{"AtThreshold", 0.3f, true, false, true, {}, std::nullopt},
                      Batida{"TwoIsNotStrong", 2.f, true, false, true, {}, std::nullopt},
                      Batida{"TwoWhileShaking", 2.f, true, true, true, {}, 0.3f},
                      Batida{"Middling", 6.5f, true, false, true, {18}, 0.6f},
                      Batida{"Hardest", 13.f, true, false, true, {25}, 1.f},
                      Batida{"BeyondHardest", 40.f, true, false, true, {25}, 1.f},
                      Batida{"AgainstAWall", 0.5f, false, false, true, {}, std::nullopt}),
    [](const ::testing::TestParamInfo<Batida>& i) { return std::string(i.param.nome); });

TEST_F(Collisions, StrongImpactsGiveFeedbackAtMostOncePerTwentiethOfASecond) {
    impacto(outra, 5);
    // Two frames are about 0.033 s, inside the window of 0.05 s, so the next impact gives no
    // vibration.
    game().frames(2);
    // Cleared to prove that an impact without feedback still records the piece it hit.
    gc().colidiu = {};
    impacto(outra, 5);
    EXPECT_TRUE(gc().colidiu == outra);
    game().frames(3);
    EXPECT_EQ(vibracoes().size(), 1u);
    impacto(outra, 5);
    game().frames(1);
    // The read above emptied the list, so this one belongs to the third impact, about 0.083 s
    // after the first.
    EXPECT_EQ(vibracoes().size(), 1u);
}

TEST_F(Collisions, LightSoundsDuringAShakeAtMostOncePerTenthOfASecond) {
    gc().balancouCelular = true;
    impacto(outra, 1);
    EXPECT_FALSE(gc().audioLiberado);
    // Only 0.05 s after the first sound the gate is still closed. The first sound is forgotten
    // here so that the search below cannot find it; at 0.15 s in all, audioLiberado is true again.
    game().seconds(0.05);
    esquecerSons();
    impacto(outra, 1);
    EXPECT_FALSE(volumeImpacto().has_value());
    game().seconds(0.1);
    EXPECT_TRUE(gc().audioLiberado);
}

// On real physics: a launched piece striking the one below it is heard,
// loudly, since it lands at the launch speed.
TEST_F(Collisions, ALandingOnThePileIsHeard) {
    ASSERT_TRUE(game().runUntil([&] { return lancavel(); }, 2));
    esquecerSons();
    // Hold and release at the x of atingida, so that the launched piece comes up against that one.
    gc().TouchHold({atingida->position().x, 0, 0});
    gc().TouchUp({atingida->position().x, 0, 0});
    ASSERT_EQ(gc().EstadoAtual, Estado::Caindo);
    std::optional<float> ouvido;
    // The condition also stores the volume, so ouvido keeps the reading of the first check that
    // found a sound.
    game().runUntil([&] { return (ouvido = volumeImpacto()).has_value(); }, 1.5);
    ASSERT_TRUE(ouvido) << "no impact sound on landing";
    EXPECT_GT(*ouvido, 0.5f);
}

TEST_F(Collisions, EveryPieceReportsToTheController) {
    EXPECT_EQ(jogo::comp<CollisionChecker>(atingida)->gc, &gc());
}

TEST_F(Collisions, AScoredFallAddsItsValueShakesAndGoes) {
    // Saved first, because the piece no longer exists after the next frame.
    const plat::Vec3 p = atingida->position();
    cair(atingida);
    EXPECT_EQ(gc().pontuacao, 4);
    EXPECT_TRUE(atingida->parent() == gc().excluidos);
    EXPECT_EQ(gc().EstadoAtual, Estado::Caindo);
    EXPECT_EQ(gc().balancoMagnitude, 4.f);
    EXPECT_TRUE(somDeQueda());
    Obj explosao = game().scene().find("ExplosaoGrande");
    ASSERT_TRUE(explosao);
    EXPECT_FLOAT_EQ(explosao->position().x, p.x);
    EXPECT_FLOAT_EQ(explosao->position().y, -5.7f);
    // Colours are indexed by value minus one: the piece is a 4, so entry 3.
    EXPECT_EQ(jogo::comp<plat::ParticleEffect>(explosao)->startColorMin, gc().coresLosangos[3]);
    game().frames(1);
    EXPECT_FALSE(atingida);
    EXPECT_EQ(vibracoes(), std::vector<int>{40});
}

TEST_F(Collisions, AHighPieceFallingOutScoresAHundredAndPulsesNearby) {
    Obj sete = pecaEm(4, 0, 7);
    cair(sete);
    EXPECT_EQ(gc().pontuacao, 100);
    EXPECT_EQ(sete->name(), "100");
    const plat::SpriteRenderer* perto = jogo::sprite(gc().losangosFundo[size_t(indiceCelula(4, 0))]);
    // The pulse is gradual, so the test stops at the first change of colour and then asks only
    // that it be nearer to the target than to the resting colour.
    ASSERT_TRUE(game().runUntil([&] { return !(perto->color == gc().corOriginalLosangosFundo); }, 0.1));
    const plat::Color32 alvo = gc().coresLosangos[6], base = gc().corOriginalLosangosFundo;
    auto distancia = [](plat::Color32 a, plat::Color32 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    EXPECT_LT(distancia(perto->color, alvo), distancia(perto->color, base));
}

TEST_F(Collisions, ALowPieceFallingOutDoesNotPulse) {
    // A 4 leaves the cells alone for the same 0.1 s within which the pulse of a 7 shows.
    cair(atingida);
    game().seconds(0.1);
    for (Obj celula : gc().losangosFundo) EXPECT_EQ(jogo::sprite(celula)->color, gc().corOriginalLosangosFundo);
}

class CollisionsUnscored : public Collisions, public ::testing::WithParamInterface<bool> {};

// While a restart or a continue empties the field, falls score nothing,
// sound at most once per 0.15 s and go 0.2 s later; every fall vibrates.
TEST_P(CollisionsUnscored, FallsAreClearedWithoutScore) {
    // Either condition alone must stop the scoring: the restarting state, or contabilizar switched
    // off.
    if (GetParam()) gc().EstadoAtual = Estado::Reiniciando;
    else gc().contabilizar = false;
    cair(atingida);
    EXPECT_TRUE(somDeQueda());
    esquecerSons();
    game().frames(1);
    // One frame after the first fall, well inside 0.15 s, so it is silent but still vibrates.
    cair(outra);
    EXPECT_FALSE(somDeQueda());
    EXPECT_EQ(gc().pontuacao, 0);
    // About 0.117 s after the first fall, which is short of 0.2 s; the wait after it takes both
    // pieces past their time.
    game().seconds(0.1);
    EXPECT_TRUE(atingida);
    game().seconds(0.2);
    EXPECT_FALSE(atingida);
    EXPECT_FALSE(outra);
    EXPECT_EQ(vibracoes(), (std::vector<int>{40, 40}));
    // A contact without an object must be ignored, down to the vibration.
    cair({});
    EXPECT_TRUE(vibracoes().empty());
}

INSTANTIATE_TEST_SUITE_P(Reasons, CollisionsUnscored, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Restart" : "Continue"; });

}  // namespace
