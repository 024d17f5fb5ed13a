#include "core/game_controller.h"

// Every field starts at its in-class value; the scene fills the references.
GameControllerClassicMode::GameControllerClassicMode() = default;
