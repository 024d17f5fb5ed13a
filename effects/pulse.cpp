// Colour pulses: a ring of colour spreads over the background grid, reaches
// the score, the title and the share icon, and everything fades back. Also
// the aiming guide's tint and the drift to the record colour.
#include <cmath>

#include "core/game_controller.h"
#include "core/scene_access.h"

using GC = GameControllerClassicMode;
using plat::Color32;
using namespace jogo;

namespace {

// Ends the search at 300 x 0.5 = 150 units, so a cell farther out can't keep it running.
constexpr int kMaxAneis = 300;
constexpr float kLarguraAnel = 0.5f;
constexpr float kAneisPorSegundo = 20.f;
constexpr uint8_t kAlfaPulso = 190;
constexpr uint8_t kAlfaGuia = 120;
// Fade rates per second, multiplied by the frame time: at 60 frames a second the grid covers about
// 7/60, or 12%, of the remaining difference each frame.
constexpr float kRetornoGrade = 7.f;
constexpr float kRetornoTextos = 2.5f;
constexpr Color32 kBranco{255, 255, 255, 255};

// Expects f to be at most 1, which aproximar ensures by clamping; the step then never exceeds the
// difference, and the result stays within 0..255.
uint8_t aproximarCanal(uint8_t de, uint8_t para, float f) {
    const int diff = int(para) - int(de);
    // A zero fraction must return here, or the minimum step below would move the colour even when
    // no time has passed.
    if (diff == 0 || f <= 0) return de;
    int passo = int(std::lround(diff * f));
    // 8-bit channels would stall a few units short of the goal; always take
    // at least one unit so the colour lands on it exactly.
    if (passo == 0) passo = diff > 0 ? 1 : -1;
    return uint8_t(int(de) + passo);
}

Color32 aproximar(Color32 de, Color32 para, float fracao) {
    const float f = plat::clamp01(fracao);
    return {aproximarCanal(de.r, para.r, f), aproximarCanal(de.g, para.g, f), aproximarCanal(de.b, para.b, f),
            aproximarCanal(de.a, para.a, f)};
}

void aproximarSprite(plat::SpriteRenderer* s, Color32 alvo, float fracao) {
    if (s) s->color = aproximar(s->color, alvo, fracao);
}

void aproximarTexto(plat::TextLabel* l, Color32 alvo, float fracao) {
    if (l) l->color = aproximar(l->color, alvo, fracao);
}

void tingirGuia(const GC& gc) {
    plat::SpriteRenderer* guia = sprite(gc.losangoBrilhante);
    const int v = GC::ValorDe(gc.novoLosango);
    // A value without a colour leaves the guide as it is, without the log line that corDoValor
    // would write.
    if (!guia || v < 1 || size_t(v) > gc.coresLosangos.size()) return;
    Color32 cor = gc.coresLosangos[size_t(v - 1)];
    cor.a = kAlfaGuia;
    guia->color = cor;
}

}  // namespace

// Schedules the whole pulse at once, ring by ring outwards, and stops when every live cell has its
// routine. A cell 1.2 away falls in ring 2 (1.0 to 1.5) and is coloured after 2/20 = 0.1 s.
void GC::Pulso(Color32 corAux, Vec3 posicaoAux) {
    size_t vivas = 0;
    for (const Obj& c : losangosFundo) vivas += c ? 1 : 0;
    int aneis = 0;
    size_t agendadas = 0;
    for (int k = 0; vivas > 0 && k < kMaxAneis && agendadas < vivas; ++k) {
        const float de = kLarguraAnel * float(k), ate = kLarguraAnel * float(k + 1);
        for (const Obj& celula : losangosFundo) {
            if (!celula) continue;
            const float d = plat::distance(celula->position(), posicaoAux);
            // The inner edge belongs to the ring and the outer one does not, so a cell on a
            // boundary is scheduled once.
            if (d < de || d >= ate) continue;
            startRoutine(AdicionarCor(float(k), corAux, celula, 0), "AdicionarCor");
            ++agendadas;
        }
        aneis = k + 1;
    }
    // aneis is one past the last ring searched, so the score lights up after the grid, and the
    // title and icon 0.05 s later. With no live cells it is 0.
    startRoutine(AdicionarCor(float(aneis), corAux, pontuacaoTela, 1), "AdicionarCor");
    startRoutine(AdicionarCor(float(aneis + 1), corAux, nomeJogo, 1), "AdicionarCor");
    startRoutine(AdicionarCor(float(aneis + 1), corAux, filho(botaoCompartilharCenario, 0), 0), "AdicionarCor");
}

// The colour and object are taken by value because the routine still needs them after the wait,
// when Pulso has returned.
GC::Routine GC::AdicionarCor(float ordem, Color32 corAux, Obj lf, int escolha) {
    co_await plat::WaitForSeconds{ordem / kAneisPorSegundo};
    corAux.a = kAlfaPulso;
    // Nonzero colours a text label, 0 a sprite; an object lacking that component is left alone.
    if (escolha != 0) {
        if (plat::TextLabel* l = rotulo(lf)) l->color = corAux;
    } else if (plat::SpriteRenderer* s = sprite(lf)) {
        s->color = corAux;
    }
}

// Moves the colours set by AdicionarCor back by one frame's share, so a pulse needs no routine of
// its own to fade.
void GC::VoltarCores() {
    const float passo = engine().time().deltaTime;
    for (const Obj& celula : losangosFundo) {
        plat::SpriteRenderer* s = sprite(celula);
        if (s && s->color != corOriginalLosangosFundo) aproximarSprite(s, corOriginalLosangosFundo, passo * kRetornoGrade);
    }
    tingirGuia(*this);
    const plat::TextLabel* recorde = rotulo(melhorPontuacaoTela);
    const bool novoRecorde = recorde && pontuacao > lerInteiro(melhorPontuacaoTela);
    // Matching the record is not enough: the texts drift to its colour only once the score exceeds
    // it, and otherwise to white.
    const Color32 alvo = novoRecorde ? recorde->color : kBranco;
    aproximarTexto(rotulo(pontuacaoTela), alvo, passo * kRetornoTextos);
    aproximarTexto(rotulo(nomeJogo), alvo, passo * kRetornoTextos);
    aproximarSprite(sprite(filho(botaoCompartilharCenario, 0)), alvo, passo * kRetornoTextos);
}
