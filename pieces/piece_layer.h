#pragma once
// The single physics layer of the pieces, the one every probe sees.
#include "platform/physics/layers.h"

namespace jogo {

constexpr const char* kCamadaPecas = "ObjetoDeJogo";
plat::LayerMask mascaraPecas();

}  // namespace jogo
