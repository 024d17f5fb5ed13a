#pragma once
// Builds the whole game scene: field, walls, cells, displays, buttons,
// screens, templates, animations, colours, sprites and sounds, and the
// controller with every scene reference filled in.
#include "platform/engine.h"

class GameControllerClassicMode;

namespace cena {

void construir(plat::Engine& engine);
// The controller of the current scene (on the object "GameController").
GameControllerClassicMode* controlador();

}  // namespace cena
