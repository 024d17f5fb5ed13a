/*
 * Checks how a colour pulse spreads from a point and how the colours come back afterwards.
 * Spreading is tested in engine frames: Pulso starts the routines, and quadrosAcesos runs the
 * frames and notes when each object lights. Coming back is tested without frames: voltar sets
 * deltaTime by hand and calls VoltarCores itself, so the elapsed time is known. The controller
 * stays disabled so that its own update does not mix with either.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_controller.h"
#include "core/scene_access.h"
#include "support/engine_fixture.h"

namespace {

using GC = GameControllerClassicMode;
using plat::Color32;
using plat::ObjRef;
using plat::Vec3;

constexpr Color32 kBase{51, 56, 83, 255};
constexpr Color32 kBranco{255, 255, 255, 255};
constexpr Color32 kRecorde{250, 200, 40, 255};
// Passed with alpha 255, yet lit objects are expected at alpha 190, so the tests compare with
// these three channels and 190.
constexpr Color32 kPulso{200, 40, 40, 255};

// A bare controller with a few background cells, the score, best score,
// title and share icon.
class PulseTest : public plat::test::EngineTest {
protected:
    void SetUp() override {
        gc = &scene().create("GameController")->addComponent<GC>();
        gc->enabled = false;  // routines and direct calls only
        gc->pontuacaoTela = rotulo("pontuacaoTela", "0", kBranco);
        gc->melhorPontuacaoTela = rotulo("melhorPontuacaoTela", "100", kRecorde);
        gc->nomeJogo = rotulo("nomeJogo", "Vantorel", kBranco);
        gc->botaoCompartilharCenario = scene().create("botaoCompartilharCenario");
        scene().create("Icone", gc->botaoCompartilharCenario)->addComponent<plat::SpriteRenderer>();
    }
    ObjRef rotulo(const std::string& nome, const std::string& texto, Color32 cor) {
        ObjRef o = scene().create(nome);
        auto& l = o->addComponent<plat::TextLabel>();
        l.text = texto;
        l.color = cor;
        return o;
    }
    ObjRef celula(Vec3 onde) {
        ObjRef c = scene().create("Losango" + std::to_string(gc->losangosFundo.size()));
        c->setPosition(onde);
        c->addComponent<plat::SpriteRenderer>().color = kBase;
        gc->losangosFundo.push_back(c);
        return c;
    }
    Color32& corTexto(ObjRef o) { return jogo::rotulo(o)->color; }
    Color32& corSprite(ObjRef o) { return jogo::sprite(o)->color; }
    ObjRef icone() { return jogo::filho(gc->botaoCompartilharCenario, 0); }
    // The frame (from the call) in which each object first shows the pulse.
    std::vector<int> quadrosAcesos(const std::vector<ObjRef>& sprites, const std::vector<ObjRef>& textos) {
        // Sprites come first, then texts, so text i sits at sprites.size() + i. An entry still at
        // -1 did not light within the 30 frames.
        std::vector<int> quadro(sprites.size() + textos.size(), -1);
        const Color32 aceso{kPulso.r, kPulso.g, kPulso.b, 190};
        for (int f = 1; f <= 30; ++f) {
            runFrames(1);
            for (size_t i = 0; i < quadro.size(); ++i) {
                const Color32 c = i < sprites.size() ? corSprite(sprites[i]) : corTexto(textos[i - sprites.size()]);
                if (quadro[i] < 0 && c == aceso) quadro[i] = f;
            }
        }
        return quadro;
    }
    void voltar(float dt, int vezes) {
        engine().time().deltaTime = dt;
        for (int i = 0; i < vezes; ++i) gc->VoltarCores();
    }

    GC* gc = nullptr;
};

// A cell's ring is its distance divided by 0.5, rounded down: 0.7 gives 1 and 1.1 gives 2. Each
// ring lights 0.05 s after the one inside it, so with three rings the score follows at 3 * 0.05 =
// 0.15 s.
TEST_F(PulseTest, RingsOfHalfAUnitLightOutwardsThenScoreThenTitleAndShareIcon) {
    const Vec3 ponto{2, 1, 0};
    // Distances 0, 0.3, 0.5 (the edge belongs to the outer ring), 0.7 and 1.1: rings 0, 0, 1, 1, 2.
    const float distancias[] = {0.f, 0.3f, 0.5f, 0.7f, 1.1f};
    const int aneis[] = {0, 0, 1, 1, 2};
    std::vector<ObjRef> sprites;
    for (float d : distancias) sprites.push_back(celula(ponto + Vec3{0, d, 0}));
    sprites.push_back(icone());

    gc->Pulso(kPulso, ponto);
    const std::vector<int> f = quadrosAcesos(sprites, {gc->pontuacaoTela, gc->nomeJogo});

    ASSERT_GE(f[0], 1);
    EXPECT_LE(f[0], 2);  // ring 0 waits no game time
    // Times are taken from ring 0's own frame, which removes the start-up frame; the tolerance of
    // 1.1 frames allows for rounding to whole frames.
    auto depois = [&](size_t i) { return float(f[i] - f[0]) / 60; };
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(depois(i), 0.05f * float(aneis[i]), 1.1f / 60) << i;
    EXPECT_NEAR(depois(6), 0.15f, 1.1f / 60);  // score: K = 3 rings
    EXPECT_NEAR(depois(7), 0.20f, 1.1f / 60);  // title
    EXPECT_NEAR(depois(5), 0.20f, 1.1f / 60);  // share icon
}

// With no ring to wait for, the score has no delay and the title comes one step of 0.05 s, or 3
// frames, later. The results are ordered icon, score, title.
TEST_F(PulseTest, WithoutCellsTheScoreLightsAtOnceAndTheTitleOneRingLater) {
    gc->Pulso(kPulso, {0, 0, 0});
    const std::vector<int> f = quadrosAcesos({icone()}, {gc->pontuacaoTela, gc->nomeJogo});
    EXPECT_LE(f[1], 2);
    EXPECT_NEAR(float(f[2] - f[1]) / 60, 0.05f, 1.1f / 60);
    EXPECT_EQ(f[0], f[2]);
}

TEST_F(PulseTest, CellsFadeBackExactlyToTheBaseColourAndHoldWhilePaused) {
    ObjRef c = celula({0, 0, 0});
    corSprite(c) = {kPulso.r, kPulso.g, kPulso.b, 190};
    voltar(0, 10);
    EXPECT_EQ(corSprite(c), (Color32{kPulso.r, kPulso.g, kPulso.b, 190}));

    voltar(1.f / 60, 30);
    EXPECT_NE(corSprite(c), kBase);
    // Half a second is not enough to finish; after 90 calls, 1.5 s in all, the colour must equal
    // the base in every channel, alpha included, not merely come close.
    voltar(1.f / 60, 60);
    EXPECT_EQ(corSprite(c), kBase);
}

TEST_F(PulseTest, ScoreTitleAndShareIconDriftToWhiteOrToTheRecordColour) {
    const struct {
        int pontos;
        Color32 alvo;
    } casos[] = {{100, kBranco}, {101, kRecorde}, {0, kBranco}};
    // The best score on display is 100: equalling it stays white and only 101 earns the record
    // colour. Each case starts again from the pulse colour.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pontos);
        gc->pontuacao = c.pontos;
        corTexto(gc->pontuacaoTela) = kPulso;
        corTexto(gc->nomeJogo) = kPulso;
        corSprite(icone()) = kPulso;
        voltar(1.f / 60, 240);
        EXPECT_EQ(corTexto(gc->pontuacaoTela), c.alvo);
        EXPECT_EQ(corTexto(gc->nomeJogo), c.alvo);
        EXPECT_EQ(corSprite(icone()), c.alvo);
    }
}

TEST_F(PulseTest, AimingGuideTakesTheWaitingPiecesColourAtAlpha120) {
    gc->coresLosangos = {{1, 2, 3, 255}, {4, 5, 6, 255}, {7, 8, 9, 255}};
    gc->losangoBrilhante = scene().create("Losango4");
    gc->losangoBrilhante->addComponent<plat::SpriteRenderer>().color = kBase;
    const struct {
        const char* peca;  // the waiting piece's name; none when empty
        Color32 guia;
    } casos[] = {{"2", {4, 5, 6, 120}}, {"3", {7, 8, 9, 120}}, {"9", {7, 8, 9, 120}}, {"", {7, 8, 9, 120}}};
    // A piece's name is a value counted from 1, so 2 takes entry 1 of the table. 9 is past the
    // three entries and takes the last.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.peca);
        gc->novoLosango = *c.peca ? scene().create(c.peca) : ObjRef{};
        voltar(1.f / 60, 1);
        EXPECT_EQ(corSprite(gc->losangoBrilhante), c.guia);
    }
}

}  // namespace
