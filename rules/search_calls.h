#pragma once
// How the turn's steps start the neighbour search: a combination search that
// arms the merge when it succeeds, and the fit test. Each runs in a search
// context that its caller holds for as long as the field stays put.
#include <cstddef>

#include "core/game_controller.h"
#include "core/scene_access.h"
#include "rules/neighbour_search.h"

namespace jogo {

// Freezes the pile and hands the frame step to the merge.
void armarUniao(GameControllerClassicMode& gc);

// A fresh combination search from `peca`; arms the merge on success.
bool procurarCombinacao(GameControllerClassicMode& gc, ObjRef peca);

// The combination search (on `combinacoes`) and the fit search (on
// `encaixes`) from `peca`, in the context `busca`.
bool haCombinacoes(GameControllerClassicMode& gc, BuscaVizinhos& busca, ObjRef peca, int index);
bool haEncaixe(GameControllerClassicMode& gc, BuscaVizinhos& busca, ObjRef peca, int index);

// Size of the group that `peca`, under its current name, would complete;
// 0 when it would complete none. Leaves the fit list empty.
std::size_t tamanhoEncaixe(GameControllerClassicMode& gc, BuscaVizinhos& busca, ObjRef peca);

}  // namespace jogo
