// Impacts between pieces and falls into the kill zone. Impact feedback is
// rate-limited so that a settling pile does not drown the player in sound.
#include <algorithm>

#include "core/game_controller.h"
#include "core/scene_access.h"
#include "effects/feedback_steps.h"
#include "save/saved_game_text.h"

using GC = GameControllerClassicMode;
using namespace jogo;

namespace {

constexpr float kImpactoForte = 2.f;
constexpr float kImpactoMaximo = 13.f;
constexpr float kAlturaExplosaoGrande = -5.7f;
constexpr int kValorAlto = 7;

// The draw's upper bound is exclusive, so the clip index runs from 0 to 3.
void tocarImpacto(GC& gc, float vol) { tocarDaLista(gc, gc.acColisao, sorteio(gc.engine(), 0, 4), vol, "acColisao"); }

// The background cell nearest to p; the earlier cell wins a tie.
ObjRef celulaMaisProxima(const GC& gc, plat::Vec3 p) {
    if (gc.losangosFundo.empty()) return {};
    ObjRef melhor = gc.losangosFundo[0];
    // The list may hold empty entries, even the first: any cell replaces an empty best, and the
    // result is empty only when no cell exists.
    for (ObjRef celula : gc.losangosFundo)
        if (celula && (!melhor || plat::distance(celula->position(), p) < plat::distance(melhor->position(), p)))
            melhor = celula;
    return melhor;
}

void pontuarQueda(GC& gc, ObjRef peca, int r) {
    // Renaming must come before the points are read, because ValorDe parses the name: a fallen 7
    // scores 100, while a 6 scores 6.
    if (GC::ValorDe(peca) >= kValorAlto) {
        peca->setName("100");
        if (ObjRef celula = celulaMaisProxima(gc, peca->position())) gc.Pulso(corDoValor(gc, kValorAlto), celula->position());
    }
    const int pontos = GC::ValorDe(peca);
    gc.pontuacao = jogo::somaSaturada(gc.pontuacao, pontos);
    gc.MostrarPontosGanhos(pontos, -1);
    gc.balancoMagnitude = 4;
    gc.EstadoAtual = Estado::Caindo;
    tocarJuncaoEGrave(gc, r);
    gc.scene().destroy(peca);
}

// A fall that does not count changes no score or state. The sound gate limits only the noise; the
// piece is destroyed after 0.2 s either way.
void descartarQueda(GC& gc, ObjRef peca, int r) {
    if (gc.audioLiberado) {
        tocarJuncaoEGrave(gc, r);
        gc.audioLiberado = false;
        gc.startRoutine(gc.LiberarAudioEm(0.15f), "LiberarAudioEm");
    }
    gc.startRoutine(gc.DestruirEm(peca, 0.2f), "DestruirEm");
}

}  // namespace

// Strong impacts close the collision gate for 0.05 s, which also silences weak ones; weak ones
// sound only after a shake and close the audio gate for 0.1 s. The last contact is recorded even
// while a gate is closed.
void GC::Colisao(Obj go, float intensidade) {
    if (colisaoLiberada) {
        if (intensidade > kImpactoForte) {
            colisaoLiberada = false;
            startRoutine(LiberarColisaoEm(0.05f), "LiberarColisaoEm");
            // Scales the impact to at most 1: speed 6.5 gives 0.5, so a vibration of 18 (17.5
            // rounded to even) and volume 0.6.
            const float i = std::min(intensidade, kImpactoMaximo) / kImpactoMaximo;
            startRoutine(Vibrar(plat::roundHalfEven(10 + 15 * double(i))), "Vibrar");
            tocarImpacto(*this, 0.2f + 0.8f * i);
            tempoUltimaColisao = 0;
        } else if (balancouCelular && audioLiberado) {
            tocarImpacto(*this, 0.3f);
            audioLiberado = false;
            startRoutine(LiberarAudioEm(0.1f), "LiberarAudioEm");
        }
    }
    colidiu = go;
}

GC::Routine GC::LiberarColisaoEm(float tempo) {
    co_await plat::WaitForSeconds{tempo};
    colisaoLiberada = true;
}

GC::Routine GC::LiberarAudioEm(float tempo) {
    co_await plat::WaitForSeconds{tempo};
    audioLiberado = true;
}

void GC::DestruicaoQuedaPecas(Obj pecaDestruir) {
    if (!pecaDestruir) return;
    const plat::Vec3 p = pecaDestruir->position();
    // The explosion takes the piece's value here, before pontuarQueda can rename it to 100.
    ObjRef explosaoGrande = explodir(*this, explosaoMaior, {p.x, kAlturaExplosaoGrande, p.z},
                                     pecaDestruir->rotation(), ValorDe(pecaDestruir), 3);
    if (explosaoGrande) explosaoGrande->setName("ExplosaoGrande");
    // Moved out of its old parent at once, so a walk over the field's children does not meet it
    // while its delayed destruction is pending.
    pecaDestruir->setParent(excluidos);
    const int r = sorteio(engine(), 1, 3);
    if (EstadoAtual != Estado::Reiniciando && contabilizar) pontuarQueda(*this, pecaDestruir, r);
    else descartarQueda(*this, pecaDestruir, r);
    startRoutine(Vibrar(40), "Vibrar");
}
