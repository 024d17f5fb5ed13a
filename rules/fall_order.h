#pragma once
// The fall order: the pieces the rest check searches, in the order it
// searches them.
#include <vector>

#include "core/game_controller.h"

namespace jogo {

// Records each of `chegadas` in turn exactly as one AdicionarListaOrdemDeQueda
// each would, reading every piece's value once: the rest check records every
// moving piece every frame.
void registrarQuedas(GameControllerClassicMode& gc, const std::vector<plat::ObjRef>& chegadas);

}  // namespace jogo
