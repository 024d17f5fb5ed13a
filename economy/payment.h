#pragma once
// What a deletion costs the player.
#include "core/game_controller.h"

namespace jogo {

// Takes the delete price shown on the button from the money display, shows
// the spent pop-up, keeps the new balance in preferences and reprices.
void pagarDelecao(GameControllerClassicMode& gc);

}  // namespace jogo
