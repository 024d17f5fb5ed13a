#pragma once
// The floor holes' animation on `limites`.
#include "core/game_controller.h"

namespace jogo {

// A hole is opening, open or closing: the holes' animation is not idle.
bool buracoAnimando(const GameControllerClassicMode& gc);

}  // namespace jogo
