#pragma once
// Where the waiting piece will come to rest: the launch's drop point (the
// same lean rule) followed down the lattice of cells, and the marks that
// show it while the player aims.
#include <vector>

#include "core/game_controller.h"
#include "core/scene_access.h"

namespace jogo {

// The cells (positions in `losangosFundo`) a launch from the guide ends in:
// one, or two when the lean is drawn at the launch or the piece lands right
// on a piece's vertex, and the sides part. Empty when the background cells
// are missing.
std::vector<int> celulasDePouso(const GameControllerClassicMode& gc, plat::Vec3 guia);

}  // namespace jogo
