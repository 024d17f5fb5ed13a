#pragma once
// Delete mode: the button's image colour, the flag and every piece's marker.
#include "core/game_controller.h"
#include "core/scene_access.h"

namespace jogo {

// Switches delete mode on or off: the delete button's "Imagem" turns red or
// back to the cells' colour, and every field piece, then the waiting piece
// if there is one, shows or hides its deletion marker.
void definirModoDeletar(GameControllerClassicMode& gc, bool ligado);

}  // namespace jogo
