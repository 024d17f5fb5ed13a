// Carrying out a found combination: the pieces slide into the target level
// by level, the target takes the next value, the merge scores and shows its
// effects, holes open for high values, and the chain goes on if it can.
#include <cmath>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "core/scene_access.h"
#include "effects/feedback_steps.h"
#include "platform/log.h"
#include "rules/probes.h"
#include "rules/search_calls.h"
#include "save/saved_game_text.h"

using GC = GameControllerClassicMode;
using namespace jogo;

namespace {

using Lista = std::vector<GC::Combinacoes>;

constexpr float kTempoDeslize = 0.3f;
constexpr float kChegada = 0.02f;
constexpr float kEscalaCombo = 0.77f;
constexpr float kAlcanceEmpurrao = 0.2f;
constexpr float kFaixaEmpurrao = 0.9f;
constexpr float kEmpurrao = 0.7f;

bool ultimoDoNivel(const Lista& lista, std::size_t i) {
    for (std::size_t j = 0; j < lista.size(); ++j)
        if (j != i && lista[j].indice == lista[i].indice) return false;
    return true;
}

// A piece that has gone hands its followers on to its own target, so that
// none of them is left sliding towards nothing.
void herdarAlvo(Lista& lista, ObjRef saiu, ObjRef alvoDele) {
    for (GC::Combinacoes& c : lista)
        if (c.pecaAlvo == saiu) c.pecaAlvo = alvoDele;
}

void apagarNumero(ObjRef peca) {
    if (plat::SpriteRenderer* s = sprite(filho(filho(peca, "Conteudo"), "Numero"))) s->enabled = false;
}

// Moves the record's piece towards its target; true when it has arrived.
bool aproximar(GC& gc, const GC::Combinacoes& rec, float t) {
    ObjRef alvo = rec.pecaAlvo ? rec.pecaAlvo : gc.combinacoes[0].peca;
    const plat::Vec3 de = rec.peca->position();
    const plat::Vec3 para = alvo->position();
    rec.peca->setPosition(de + (para - de) * t);
    apagarNumero(rec.peca);
    const plat::Vec3 resto = para - rec.peca->position();
    return std::hypot(resto.x, resto.y) < kChegada;
}

void chegar(GC& gc, std::size_t i) {
    const GC::Combinacoes rec = gc.combinacoes[i];
    if (ultimoDoNivel(gc.combinacoes, i) && rec.indice >= 2) {
        gc.startRoutine(gc.Vibrar(25), "Vibrar");
        tocarDaLista(gc, gc.acJuncao, gc.combo, 1.0f, "acJuncao");
    }
    ++gc.quantidadeCombinacoes;
    gc.scene().destroy(rec.peca);
    gc.combinacoes.erase(gc.combinacoes.begin() + std::ptrdiff_t(i));
    herdarAlvo(gc.combinacoes, rec.peca, rec.pecaAlvo ? rec.pecaAlvo : gc.combinacoes[0].peca);
}

// A piece destroyed by something else while it waited to slide.
void descartar(GC& gc, std::size_t i) {
    const GC::Combinacoes rec = gc.combinacoes[i];
    plat::logLine("a merging piece vanished before it arrived; its record is dropped");
    gc.combinacoes.erase(gc.combinacoes.begin() + std::ptrdiff_t(i));
    herdarAlvo(gc.combinacoes, rec.peca, rec.pecaAlvo);
}

void deslizar(GC& gc) {
    gc.tempoUnirCombinacoes += gc.engine().time().deltaTime;
    const int nivel = gc.combinacoes.back().indice;
    const float t = plat::clamp01(gc.tempoUnirCombinacoes / kTempoDeslize);
    bool chegou = false;
    // After a removal the scan goes on with the next index; the record that
    // moved into the freed place waits for the next frame.
    for (std::size_t i = 1; i < gc.combinacoes.size(); ++i) {
        if (gc.combinacoes[i].indice != nivel) continue;
        if (!gc.combinacoes[i].peca) {
            descartar(gc, i);
        } else if (aproximar(gc, gc.combinacoes[i], t)) {
            chegar(gc, i);
            chegou = true;
        }
    }
    if (chegou) gc.tempoUnirCombinacoes = 0;
    gc.PrintPontuacao();
}

void mostrarPontos(GC& gc, int valor, int pontos) {
    if (gc.combo < 2 || !gc.comboLayout) {
        gc.MostrarPontosGanhos(pontos, -1);
        return;
    }
    // A new multiplier replaces the one still showing.
    for (ObjRef anterior : gc.losangoProxJogada ? gc.losangoProxJogada->children() : std::vector<ObjRef>{})
        if (anterior->name() == "Combo") gc.scene().destroyImmediate(anterior);
    ObjRef rotuloCombo = gc.scene().instantiate(gc.comboLayout, gc.losangoProxJogada);
    rotuloCombo->setLocalPosition({0, 0, -float(gc.combo)});
    rotuloCombo->setLocalScale({kEscalaCombo, kEscalaCombo, kEscalaCombo});
    if (plat::TextLabel* texto = rotulo(filho(rotuloCombo, "Valor"))) {
        texto->text = "x" + std::to_string(gc.combo);
        texto->color = corDoValor(gc, valor);
    }
    rotuloCombo->setName("Combo");
    gc.startRoutine(gc.DestruirEm(rotuloCombo, 2.5f), "DestruirEm");
    gc.MostrarPontosGanhos(pontos, valor - 1);
}

// The target slides off the piece right under it, to the side it leans to.
void empurrar(ObjRef alvo) {
    const plat::Vec3 p = alvo->position();
    auto hit = raioPecas(alvo->scene().engine(), {p.x, p.y - 1}, {0, -1}, kAlcanceEmpurrao);
    if (!hit || !hit->object || p.x <= -kFaixaEmpurrao || p.x >= kFaixaEmpurrao) return;
    const float lado = p.x < hit->object->position().x ? -kEmpurrao : kEmpurrao;
    if (plat::RigidBody2D* c = corpo(alvo)) c->setVelocity({lado, -kEmpurrao});
}

void ondaDeChoque(GC& gc, ObjRef alvo, plat::Color32 cor) {
    if (!gc.ondaChoque) return;
    const plat::Vec3 p = alvo->position();
    ObjRef onda = gc.scene().instantiate(gc.ondaChoque, {p.x, p.y, p.z + 0.5f}, alvo->rotation());
    onda->setName("OndaDeChoque");
    gc.startRoutine(gc.DestruirEm(onda, 4), "DestruirEm");
    if (plat::ParticleEffect* efeito = comp<plat::ParticleEffect>(onda)) {
        efeito->useColorOverLifetime = true;
        efeito->colorOverLifetime.colorKeys = {{0, cor}, {1, cor}};
        efeito->colorOverLifetime.alphaKeys = {{0, 1}, {1, 0}};
    }
}

void efeitos(GC& gc, ObjRef alvo, int novo) {
    const plat::Vec3 p = alvo->position();
    explodir(gc, gc.explosao, {p.x, p.y, p.z - 0.2f}, alvo->rotation(), novo, 4);
    const plat::Color32 cor = corDoValor(gc, novo);
    ondaDeChoque(gc, alvo, cor);
    gc.Pulso(cor, p);
}

void abrirBuracos(GC& gc, ObjRef alvo, int novo) {
    if (novo == 6) gc.AbrirBuraco(alvo->position().x < 0 ? "AbrirEsquerdo" : "AbrirDireito");
    else if (novo >= 7) gc.AbrirBuraco("AbrirTodos");
}

void completar(GC& gc) {
    ObjRef alvo = gc.combinacoes[0].peca;
    const int valor = GC::ValorDe(alvo), novo = valor + 1;
    gc.startRoutine(gc.Vibrar(50), "Vibrar");
    ++gc.combo;
    const int pontos = jogo::somaSaturada(0, int64_t(gc.quantidadeCombinacoes) * valor * gc.combo);
    gc.pontuacao = jogo::somaSaturada(gc.pontuacao, pontos);
    mostrarPontos(gc, valor, pontos);
    tocarDaLista(gc, gc.acJuncao, gc.combo, 1.0f, "acJuncao");
    gc.VestirPeca(alvo, novo);
    if (gc.numeroMaisBaixo < novo && novo <= 5) gc.numeroMaisBaixo = novo;
    gc.AtivarCollidersPecas(true);
    gc.AtivarGravidadePecas(true);
    empurrar(alvo);
    gc.balancoMagnitude = 4;
    gc.EstadoAtual = Estado::Caindo;
    efeitos(gc, alvo, novo);
    gc.tempoUnirCombinacoes = 0;
    gc.ultimaPeca = alvo;
    abrirBuracos(gc, alvo, novo);
    if (!procurarCombinacao(gc, alvo)) tocarDaLista(gc, gc.acGrave, gc.combo, 0.6f, "acGrave");
}

// The target itself went away: give the pile back to the physics.
void abandonar(GC& gc) {
    plat::logLine("the merge target vanished; the merge is abandoned");
    gc.combinacoes.clear();
    gc.AtivarCollidersPecas(true);
    gc.AtivarGravidadePecas(true);
    gc.EstadoAtual = Estado::Caindo;
}

}  // namespace

void GC::PassoUnirCombinacoes() {
    if (combinacoes.empty() || !combinacoes[0].peca) {
        abandonar(*this);
        return;
    }
    if (combinacoes.size() > 1) deslizar(*this);
    else completar(*this);
}

void GC::AbrirBuraco(const std::string& valor) {
    if (valor == "AbrirEsquerdo") {
        setBool(limites, "Esquerdo", true);
    } else if (valor == "AbrirDireito") {
        setBool(limites, "Direito", true);
    } else if (valor == "AbrirTodos") {
        setBool(limites, "Todos", true);
    } else if (valor == "FecharTodos") {
        setBool(limites, "Esquerdo", false);
        setBool(limites, "Direito", false);
        setBool(limites, "Todos", false);
    }
}
