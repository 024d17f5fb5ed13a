#pragma once
// Colliders on the interface layer (buttons, the touch area) are read only
// by the touch routing: they must meet nothing in the physics world, or a
// falling piece would report an impact against the touch area it crosses.
#include "platform/engine.h"

namespace conteudo {

void separarInterface(plat::Engine& engine);

}  // namespace conteudo
