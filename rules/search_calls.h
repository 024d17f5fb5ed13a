#pragma once
// How the turn's steps start the neighbour search: a combination search that
// arms the merge when it succeeds, and the fit test.
#include <cstddef>

#include "core/cena.h"
#include "core/game_controller.h"

namespace jogo {

// Freezes the pile and hands the frame step to the merge.
void armarUniao(GameControllerClassicMode& gc);

// A fresh combination search from `peca`; arms the merge on success.
bool procurarCombinacao(GameControllerClassicMode& gc, ObjRef peca);

// Size of the group that `peca`, under its current name, would complete;
// 0 when it would complete none. Leaves the fit list empty.
std::size_t tamanhoEncaixe(GameControllerClassicMode& gc, ObjRef peca);

}  // namespace jogo
