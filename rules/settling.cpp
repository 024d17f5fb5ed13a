// Watching the pile come to rest, and what a rest decides: a merge, the end
// of the game or the next waiting piece.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/game_controller.h"
#include "core/scene_access.h"
#include "platform/log.h"
#include "rules/column_tops.h"
#include "rules/delete_mode.h"
#include "rules/fall_order.h"
#include "rules/holes.h"
#include "rules/neighbour_search.h"
#include "rules/probes.h"
#include "rules/search_calls.h"

using GC = GameControllerClassicMode;
using namespace jogo;

namespace {

constexpr float kParada = 0.02f;           // slower than this is at rest
constexpr float kImpactoAssentado = 0.11f; // a struck piece is examined below this
constexpr float kSacudida = 0.3f;          // this fast cancels delete mode
constexpr float kParede = 0.95f;           // beyond this a side wall supports the piece

float rapidez(ObjRef peca) {
    const plat::RigidBody2D* c = corpo(peca);
    if (!c) return 0;
    const plat::Vec2 v = c->velocity();
    return std::sqrt(v.x * v.x + v.y * v.y);
}

std::vector<ObjRef> pecasDoCampo(const GC& gc) {
    return gc.pecas ? gc.pecas->children() : std::vector<ObjRef>{};
}

bool apoiada(ObjRef peca) {
    BuscaVizinhos busca(peca->scene().engine());
    if (!busca.apoioPorU(peca)) return false;
    const float x = peca->position().x;
    return x <= -kParede || x >= kParede || busca.apoioPorR(peca);
}

// The struck piece is searched as soon as it has slowed down and sits on
// something; until then it stays pending.
void examinarImpacto(GC& gc) {
    if (rapidez(gc.colidiu) >= kImpactoAssentado) return;
    if (!buracoAnimando(gc) && apoiada(gc.colidiu)) procurarCombinacao(gc, gc.colidiu);
    gc.colidiu = {};
}

// Shaken hard while delete mode shows: delete mode ends.
void cancelarModoDeletar(GC& gc, float maior) {
    if (maior < kSacudida || !gc.pecas || gc.pecas->childCount() == 0) return;
    ObjRef marca = filho(filho(gc.pecas->child(0), "Conteudo"), "X");
    if (marca && marca->activeSelf()) definirModoDeletar(gc, false);
}

void fimDoTurno(GC& gc) {
    gc.combinacoesVerificadas = true;
    if (gc.FimDeJogo()) {
        gc.ChamarGameOver();
        return;
    }
    gc.AtivarCollidersPecas(true);
    gc.AtivarGravidadePecas(true);
    gc.GerarNovoLosango();
    gc.startRoutine(gc.PrecisaShake(4), "PrecisaShake");
    gc.EstadoAtual = Estado::Jogando;
    gc.startRoutine(gc.FimDeJogoParcial(), "FimDeJogoParcial");
}

void emRepouso(GC& gc) {
    if (buracoAnimando(gc) && animador(gc.limites)->normalizedTime() >= 1) gc.AbrirBuraco("FecharTodos");
    if (gc.combinacoesVerificadas) return;
    if (gc.EstadoAtual == Estado::Jogando) gc.EstadoAtual = Estado::Caindo;
    if (!gc.contabilizar) {
        // After a continue the field first empties through the open floor.
        if (gc.pecas && gc.pecas->childCount() == 0) gc.contabilizar = true;
        return;
    }
    for (ObjRef peca : std::vector<ObjRef>(gc.ordemQueda))
        if (procurarCombinacao(gc, peca)) return;
    fimDoTurno(gc);
}

}  // namespace

void GC::ChecarSePecasParadas() {
    float maior = 0;
    std::vector<Obj> movendo;
    // A pile the physics knows to stand still has no moving piece to find.
    const bool parado = engine().physics().bodiesAtRest();
    for (Obj peca : parado ? std::vector<Obj>{} : pecasDoCampo(*this)) {
        const float v = rapidez(peca);
        if (v <= kParada) continue;
        movendo.push_back(peca);
        combinacoesVerificadas = false;
        maior = std::max(maior, v);
    }
    registrarQuedas(*this, movendo);
    if (colidiu) {
        examinarImpacto(*this);
        return;
    }
    if (!movendo.empty()) {
        tempoPecasParadas = 0;
        cancelarModoDeletar(*this, maior);
        return;
    }
    emRepouso(*this);
}

void GC::AdicionarListaOrdemDeQueda(Obj go) { registrarQuedas(*this, {go}); }

void GC::AtivarCollidersPecas(bool valor) {
    for (Obj peca : pecasDoCampo(*this))
        if (plat::BoxCollider2D* c = colisor(peca)) c->setEnabled(valor);
}

void GC::AtivarGravidadePecas(bool valor) {
    for (Obj peca : pecasDoCampo(*this))
        if (plat::RigidBody2D* c = corpo(peca)) {
            c->setVelocity({0, 0});
            c->setKinematic(!valor);
        }
}

void GC::VerificarObstrucoes() {
    bool* flags[] = {&verificador1, &verificador2, &verificador3, &verificador4, &verificador5};
    if (!cabecasPresentes(*this)) {
        for (bool* f : flags) *f = false;
        return;
    }
    for (int c = 0; c < kColunas; ++c) {
        const plat::Vec3 cabeca = cabecaDaColuna(*this, c)->position();
        *flags[c] = raioPecas(engine(), {cabeca.x, cabeca.y + 0.3f}, {0, -1}, 0.6f).has_value();
    }
}
