// The shake: walls and floor (`limites`) move in a few diagonal strokes of
// shrinking size and the physics pushes the pile along; the camera makes the
// opposite move at 40 %. Also the hint that asks for a shake when every
// column head is blocked.
#include "core/game_controller.h"
#include "core/scene_access.h"

using GC = GameControllerClassicMode;
using plat::Vec3;
using namespace jogo;

namespace {

constexpr float kLimiarBalanco = 4.f;
constexpr float kPassoPorcentagem = 0.2f;
constexpr float kFatorCamera = -0.4f;
constexpr float kTempoRepousoDica = 3.f;
constexpr int kMaxPecasDica = 17;
// The share of the walls' turns that a phone shake passes on to the pile
// whole: enough left to the contacts that a few shakes free a piece held
// above an empty cell, too little for them to throw many pieces out.
constexpr float kCargaCelular = 0.7f;

struct Forca {
    float magnitude, porcentagem, tempo;
};

// Strength table: the first row whose threshold the request reaches.
Forca forcaDoPedido(float m) {
    if (m > 8) return {8, 1.4f, 0.16f};
    if (m >= 7) return {m, 1.4f, 0.17f};
    if (m >= 6) return {m, 1.2f, 0.18f};
    if (m >= 5) return {m, 1.2f, 0.19f};
    return {m, 1.0f, 0.2f};
}

// Diagonal of each direction 0..3: (+,+), (+,-), (-,+), (-,-).
Vec3 diagonal(int escolha, float d) {
    return {escolha < 2 ? d : -d, escolha % 2 == 0 ? d : -d, 0};
}

Vec3 posicaoLocal(ObjRef o) { return o ? o->localPosition() : Vec3{}; }
// Idle frames hold both objects at rest; an unchanged place is not set
// again, which spares the physics a walk over every wall tooth.
void moverLocal(ObjRef o, Vec3 p) {
    if (o && o->localPosition() != p) o->setLocalPosition(p);
}
Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

void mirarProximoTraco(GC& gc) {
    gc.shakeAlvo = gc.posLimiteBase + diagonal(gc.escolhaShake, gc.distanciaAlvoShake * gc.porcentagemShake);
    gc.posAlvoCam = {kFatorCamera * gc.shakeAlvo.x, kFatorCamera * gc.shakeAlvo.y, gc.posBaseCam.z};
}

void detectarBalancoCelular(GC& gc) {
    const float forca = gc.engine().input().acceleration.sqrLength() * gc.sensibilidadeAcelerometro;
    if (forca > kLimiarBalanco && gc.EstadoAtual == Estado::Jogando) {
        gc.balancouCelular = true;
        gc.balancoMagnitude = forca;
        gc.EstadoAtual = Estado::Caindo;
    }
}

void iniciarShake(GC& gc) {
    gc.combinacoesVerificadas = false;
    gc.tempoAtualShake = 0;
    gc.tempoAlvoShake = 0;
    setBool(gc.shakeTela, "fade", false);
    const Forca f = forcaDoPedido(gc.balancoMagnitude);
    gc.porcentagemShake = f.porcentagem;
    gc.tempoAlvoShake = f.tempo;
    gc.distanciaAlvoShake = (1 + (2.8f - 1) * (f.magnitude * 0.125f)) * 0.1f;
    gc.escolhaShake = sorteio(gc.engine(), 0, 4);
    // The first stroke starts where the walls and the view are: at rest that
    // is their rest place, and a shake taken over mid-stroke must not put
    // them back there in one frame, which hits the pile like a hammer.
    gc.shakeInicio = posicaoLocal(gc.limites);
    gc.posIniCam = posicaoLocal(gc.cameraPrincipal);
    mirarProximoTraco(gc);
    gc.balancoMagnitude = 0;
}

void fimDoTraco(GC& gc) {
    gc.tempoAtualShake = 0;
    gc.porcentagemShake -= kPassoPorcentagem;
    int nova = sorteio(gc.engine(), 0, 4);
    while (nova == gc.escolhaShake) nova = sorteio(gc.engine(), 0, 4);
    gc.escolhaShake = nova;
    mirarProximoTraco(gc);
    gc.shakeInicio = posicaoLocal(gc.limites);
    gc.posIniCam = posicaoLocal(gc.cameraPrincipal);
}

void passoTraco(GC& gc) {
    gc.tempoAtualShake += gc.engine().time().deltaTime;
    const float duracao = gc.tempoAlvoShake * gc.porcentagemShake;
    // A stroke of no length is over at once (and never divides by zero).
    if (duracao <= 0 || gc.tempoAtualShake > duracao) {
        fimDoTraco(gc);
        return;
    }
    const float t = plat::clamp01(gc.tempoAtualShake / duracao);
    // A merge holds the pile frozen; only the view shakes then.
    if (gc.EstadoAtual != Estado::UnindoCombinacoes) moverLocal(gc.limites, lerp(gc.shakeInicio, gc.shakeAlvo, t));
    moverLocal(gc.cameraPrincipal, lerp(gc.posIniCam, gc.posAlvoCam, t));
}

void repouso(GC& gc) {
    gc.porcentagemShake = 0;
    gc.tempoAtualShake = 0;
    gc.tempoAlvoShake = 0;
    gc.distanciaAlvoShake = 0;
    moverLocal(gc.limites, gc.posLimiteBase);
    moverLocal(gc.cameraPrincipal, gc.posBaseCam);
    gc.balancouCelular = false;
}

}  // namespace

void GC::Shake() {
    if (EstadoAtual == Estado::Pausado) return;
    detectarBalancoCelular(*this);
    if (balancoMagnitude >= kLimiarBalanco) iniciarShake(*this);
    if (porcentagemShake > 0)
        passoTraco(*this);
    else
        repouso(*this);
    // The game's own shakes (after a merge, a fall, a deletion) carry the
    // pile calmly; a shaken phone jostles it, so that a piece held above an
    // empty cell can drop into it.
    engine().physics().wallsCarryWhatRests = balancouCelular ? kCargaCelular : 1.f;
}

GC::Routine GC::PrecisaShake(float tempo) {
    co_await plat::WaitForSeconds{tempo};
    if (tempoPecasParadas < kTempoRepousoDica) {
        startRoutine(PrecisaShake(kTempoRepousoDica + 0.1f - tempoPecasParadas), "PrecisaShake");
        co_return;
    }
    bool mostrar = false;
    if (pecas && pecas->childCount() <= kMaxPecasDica) {
        VerificarObstrucoes();
        mostrar = verificador1 && verificador2 && verificador3 && verificador4 && verificador5;
    }
    setBool(shakeTela, "fade", mostrar);
}
