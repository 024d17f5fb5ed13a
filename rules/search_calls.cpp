/*
 * Starts the combination and fit searches from one piece, and switches the game into its merging
 * state when a combination is found.
 */
#include "rules/search_calls.h"

namespace jogo {

using GC = GameControllerClassicMode;

void armarUniao(GC& gc) {
    gc.AtivarCollidersPecas(false);
    gc.AtivarGravidadePecas(false);
    gc.quantidadeCombinacoes = 1;
    gc.EstadoAtual = Estado::UnindoCombinacoes;
}

bool procurarCombinacao(GC& gc, ObjRef peca) {
    BuscaVizinhos busca(gc.engine());
    gc.pecaCertaCombinacaoEncontrada = false;
    // The starting piece heads the list as its own target, so listada already finds it.
    gc.combinacoes = {GC::Combinacoes(peca, peca, 0)};
    if (!haCombinacoes(gc, busca, peca, 0)) return false;
    armarUniao(gc);
    return true;
}

std::size_t tamanhoEncaixe(GC& gc, BuscaVizinhos& busca, ObjRef peca) {
    gc.encaixes = {GC::Combinacoes(peca, peca, 0)};
    // The size is read before the list is cleared.
    const std::size_t n = haEncaixe(gc, busca, peca, 0) ? gc.encaixes.size() : 0;
    gc.encaixes.clear();
    return n;
}

}  // namespace jogo
