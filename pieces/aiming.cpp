// Aiming at a column, launching the waiting piece into it, and the two
// deletions of delete mode (paid in economy/payment.cpp).
#include "pieces/aiming.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/scene_access.h"
#include "economy/payment.h"
#include "effects/feedback_steps.h"
#include "platform/log.h"
#include "rules/column_tops.h"
#include "rules/delete_mode.h"
#include "rules/holes.h"
#include "rules/probes.h"
#include "save/saved_game_text.h"

using GC = GameControllerClassicMode;

namespace jogo {

namespace {

constexpr float kDistanciaVizinha = 0.622f;
constexpr float kAlcanceQueda = 10.f;
constexpr float kForaDaLinha = 0.025f;
constexpr float kDesvio = 0.025f;
constexpr float kFaixaLateral = 0.61f;
constexpr float kFaixaExterna = 0.93f;  // halfway from the second column to the first
constexpr float kPassoFixo = 0.02f;
constexpr float kLimiteX = 1.23f;
constexpr float kXMaximo = 1.22f;
constexpr plat::Vec2 kVelocidadeLancamento{0, -10};
constexpr float kRecuoEfeito = 0.2f;
// The refusal shake: a few side swings that die out.
constexpr float kTremorDuracao = 0.3f;
constexpr float kTremorAmplitude = 0.08f;
constexpr float kTremorHz = 16.f;

enum class Lado { Nenhum, Direita, Esquerda, Sorteio };

bool aparecendo(ObjRef peca) {
    const plat::Animator* a = animador(peca);
    return a && a->isState("Losango_Aparecer") && a->normalizedTime() <= 0.7f;
}

float alturaDe(const std::optional<plat::RayHit>& hit) { return hit->object->position().y; }

// Towards the lower neighbouring column, so the piece settles on its side;
// on a peak either side, drawn at the launch.
Lado inclinacao(const std::optional<plat::RayHit>& centro, const std::optional<plat::RayHit>& esq,
                const std::optional<plat::RayHit>& dir) {
    const float yC = alturaDe(centro);
    if (esq && dir) {
        const float yL = alturaDe(esq), yR = alturaDe(dir);
        if (yC < yL && yC > yR) return Lado::Direita;
        if (yC > yL && yC < yR) return Lado::Esquerda;
        if (yC > yL && yC > yR) return Lado::Sorteio;
        return Lado::Nenhum;
    }
    if (esq) {
        const float yL = alturaDe(esq);
        return yC > yL ? Lado::Esquerda : (yC < yL ? Lado::Direita : Lado::Nenhum);
    }
    if (dir) {
        const float yR = alturaDe(dir);
        return yC > yR ? Lado::Direita : (yC < yR ? Lado::Esquerda : Lado::Nenhum);
    }
    return Lado::Nenhum;
}

float limitarX(float x) {
    if (x < -kLimiteX) return -kXMaximo;
    if (x > kLimiteX) return kXMaximo;
    return x;
}

// Fixed drop points for a top piece that sits off the column line: the
// line of the second, centre or fourth column moved 0.02 towards the lean.
// A guide over an outer column drops its piece on its own line, kept off
// the wall, whatever the lean: the second column's points would drop it a
// column inwards, at the outer column's head height, which is inside the
// pieces of a full second column.
float pontoFixo(float t, Lado lado) {
    const bool direita = lado == Lado::Direita;
    if (std::fabs(t) > kFaixaExterna) return limitarX(t);
    if (t < -kFaixaLateral) return direita ? -0.6f : -0.64f;
    if (t > kFaixaLateral) return direita ? 0.64f : 0.6f;
    return direita ? kPassoFixo : -kPassoFixo;
}

// The column's top piece under the guide and the side the launch leans to.
struct Mira {
    std::optional<plat::RayHit> centro;
    Lado lado = Lado::Nenhum;
};

Mira mirar(plat::Engine& motor, plat::Vec3 guia) {
    const float t = guia.x, u = guia.y;
    Mira m{raioPecas(motor, {t, u}, {0, -1}, kAlcanceQueda)};
    if (!m.centro) return m;
    auto esq = raioPecas(motor, {t - kDistanciaVizinha, u}, {0, -1}, kAlcanceQueda);
    auto dir = raioPecas(motor, {t + kDistanciaVizinha, u}, {0, -1}, kAlcanceQueda);
    m.lado = inclinacao(m.centro, esq, dir);
    return m;
}

float quedaComLado(float t, const Mira& m, Lado lado) {
    if (!m.centro) return limitarX(t);
    const float xC = m.centro->object->position().x;
    if (std::fabs(xC - t) > kForaDaLinha) return lado == Lado::Nenhum ? limitarX(t) : pontoFixo(t, lado);
    if (lado == Lado::Direita) return limitarX(xC + kDesvio);
    if (lado == Lado::Esquerda) return limitarX(xC - kDesvio);
    return limitarX(xC);
}

float pontoDeQueda(plat::Engine& motor, plat::Vec3 guia) {
    const Mira m = mirar(motor, guia);
    Lado lado = m.lado;
    if (lado == Lado::Sorteio) lado = sorteio(motor, 0, 2) == 0 ? Lado::Direita : Lado::Esquerda;
    return quedaComLado(guia.x, m, lado);
}

Soltura lancar(GC& gc) {
    if (!gc.losangoBrilhante) return Soltura::Parou;
    ObjRef peca = gc.novoLosango;
    if (!peca) {
        plat::logLine("launch asked with no waiting piece; ignored");
        return Soltura::Parou;
    }
    const plat::Vec3 guia = gc.losangoBrilhante->position();
    const float x = pontoDeQueda(gc.engine(), guia);
    peca->setPosition({x, guia.y, gc.fundo ? gc.fundo->position().z : 0.f});
    peca->setParent(gc.pecas);
    if (plat::RigidBody2D* c = corpo(peca)) {
        c->setKinematic(false);
        c->setVelocity(kVelocidadeLancamento);
    }
    gc.ultimaPeca = peca;
    gc.novoLosango = {};
    // A piece dropped onto the place where it rests can stop within its
    // first step, before any frame sees it move: the next rest is searched
    // all the same, or the turn would never end.
    gc.combinacoesVerificadas = false;
    gc.EstadoAtual = Estado::Caindo;
    if (estaVazio(gc.botaoRecompensa)) ++gc.jogadasSequenciais;
    return Soltura::Feita;
}

// The deleted piece's explosion, points and sounds.
void despedir(GC& gc, ObjRef peca) {
    const int valor = GC::ValorDe(peca);
    const plat::Vec3 p = peca->position();
    explodir(gc, gc.explosao, {p.x, p.y, p.z - kRecuoEfeito}, peca->rotation(), valor, 4);
    gc.pontuacao = somaSaturada(gc.pontuacao, valor);
    gc.MostrarPontosGanhos(valor, -1);
}

void deletarNoCampo(GC& gc, ObjRef peca) {
    despedir(gc, peca);
    tocarJuncaoEGrave(gc, sorteio(gc.engine(), 1, 3));
    gc.combinacoesVerificadas = false;
    gc.scene().destroyImmediate(peca);
    pagarDelecao(gc);
    gc.AtivarCollidersPecas(true);
    gc.AtivarGravidadePecas(true);
    definirModoDeletar(gc, false);
    gc.balancoMagnitude = 5;
    gc.EstadoAtual = Estado::Caindo;
}

// The piece under the finger. The ray's direction is the release point
// raised by one, which at the world's origin row would be no direction.
Soltura deletarSobDedo(GC& gc, plat::Vec3 posicao) {
    plat::Vec2 direcao{posicao.x, posicao.y + 1};
    if (direcao.x == 0 && direcao.y == 0) direcao = {0, 1};
    auto hit = raioPecas(gc.engine(), posicao.xy(), direcao, 0.1f);
    if (!hit || !hit->object) return Soltura::Parou;
    deletarNoCampo(gc, hit->object);
    return Soltura::Feita;
}

}  // namespace

bool comboEmCena(const plat::Scene& cena) {
    ObjRef combo = cena.find("Combo");
    if (!combo) return false;
    const plat::Animator* a = animador(combo);
    return a && a->normalizedTime() <= 0.8f;
}

std::vector<float> pontosDeQueda(plat::Engine& motor, plat::Vec3 guia) {
    const Mira m = mirar(motor, guia);
    if (m.lado != Lado::Sorteio) return {quedaComLado(guia.x, m, m.lado)};
    return {quedaComLado(guia.x, m, Lado::Direita), quedaComLado(guia.x, m, Lado::Esquerda)};
}

bool tocou(ObjRef alvo, plat::Vec3 ponto) {
    if (!alvo || !alvo->activeInHierarchy()) return false;
    const plat::BoxCollider2D* c = colisor(alvo);
    return c && c->enabled() && c->bounds().contains(ponto.xy());
}

Soltura soltarNoCampo(GC& gc, plat::Vec3 posicao) {
    if (comboEmCena(gc.scene()) || buracoAnimando(gc) || aparecendo(gc.novoLosango)) return Soltura::Recusada;
    gc.combo = 0;
    return gc.deletando ? deletarSobDedo(gc, posicao) : lancar(gc);
}

void deletarPecaEmEspera(GC& gc) {
    ObjRef peca = gc.novoLosango;
    if (!gc.deletando || !peca || gc.numeroMaisBaixo < 2) return;
    gc.combo = 0;
    despedir(gc, peca);
    gc.ultimoNovoLosango = GC::ValorDe(peca);
    tocarJuncaoEGrave(gc, sorteio(gc.engine(), 1, 3));
    gc.scene().destroyImmediate(peca);
    gc.combinacoesVerificadas = false;
    pagarDelecao(gc);
    definirModoDeletar(gc, false);
    gc.balancoMagnitude = 5;
    gc.EstadoAtual = Estado::Caindo;
}

}  // namespace jogo

void GC::RecusarLancamento() {
    TocarEfeitoSonoro(acErro, 1);
    if (novoLosango && pecaTremendo != novoLosango) startRoutine(TremerRecusa(novoLosango), "TremerRecusa");
}

// Only while the piece still waits: a launched piece belongs to physics.
GC::Routine GC::TremerRecusa(Obj peca) {
    pecaTremendo = peca;
    const Vec3 casa = peca->localPosition();
    for (float t = 0; t < jogo::kTremorDuracao && peca && novoLosango == peca; t += engine().time().deltaTime) {
        const float lado = std::sin(2 * float(M_PI) * jogo::kTremorHz * t) * (1 - t / jogo::kTremorDuracao);
        peca->setLocalPosition({casa.x + jogo::kTremorAmplitude * lado, casa.y, casa.z});
        co_await plat::WaitNextFrame{};
    }
    if (peca && novoLosango == peca) peca->setLocalPosition(casa);
    pecaTremendo = {};
}

GC::Obj GC::VerificarInicioLancamentoLosango(Vec3 posicao) {
    if (!jogo::cabecasPresentes(*this)) return {};
    auto distancia = [&](Obj cabeca) { return std::fabs(posicao.x - cabeca->position().x); };
    Obj melhor = jogo::cabecaDaColuna(*this, 0);
    int coluna = 0;
    for (int c = 1; c < 4; ++c) {
        Obj cabeca = jogo::cabecaDaColuna(*this, c);
        if (distancia(cabeca) < distancia(melhor)) {
            melhor = cabeca;
            coluna = c;
        }
    }
    Obj quinta = jogo::cabecaDaColuna(*this, 4);
    if (distancia(quinta) < distancia(melhor)) {
        melhor = quinta;
        coluna = 4;
    }
    VerificarObstrucoes();
    const bool obstruida[] = {verificador1, verificador2, verificador3, verificador4, verificador5};
    return obstruida[coluna] ? Obj{} : melhor;
}
