#include "rules/search_calls.h"

#include "rules/probes.h"

namespace jogo {

using GC = GameControllerClassicMode;

void armarUniao(GC& gc) {
    gc.AtivarCollidersPecas(false);
    gc.AtivarGravidadePecas(false);
    gc.quantidadeCombinacoes = 1;
    gc.EstadoAtual = Estado::UnindoCombinacoes;
}

bool procurarCombinacao(GC& gc, ObjRef peca) {
    const LembrarSondas sondas;
    gc.pecaCertaCombinacaoEncontrada = false;
    gc.combinacoes = {GC::Combinacoes(peca, peca, 0)};
    if (!gc.HaCombinacoes(peca, 0)) return false;
    armarUniao(gc);
    return true;
}

std::size_t tamanhoEncaixe(GC& gc, ObjRef peca) {
    gc.encaixes = {GC::Combinacoes(peca, peca, 0)};
    const std::size_t n = gc.HaEncaixe(peca, 0) ? gc.encaixes.size() : 0;
    gc.encaixes.clear();
    return n;
}

}  // namespace jogo
