#pragma once
// The single physics layer of the pieces, the one every probe sees.
#include "platform/scene/scene.h"

namespace jogo {

constexpr const char* kCamadaPecas = "ObjetoDeJogo";
plat::LayerMask mascaraPecas(plat::Scene& cena);

}  // namespace jogo
