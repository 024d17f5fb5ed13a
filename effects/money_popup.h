#pragma once
// The money pop-ups (spent on a deletion, earned from an advert).
#include <string>

#include "core/game_controller.h"
#include "core/scene_access.h"

namespace jogo {

// Clones `modelo` showing `texto` under the money figure's start, clear of
// the figure for the whole of its rise, and removes it after five seconds.
void mostrarDinheiro(GameControllerClassicMode& gc, ObjRef modelo, const std::string& texto);

}  // namespace jogo
