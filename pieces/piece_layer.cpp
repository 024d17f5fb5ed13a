/*
 * Looks the layer up by name in the given scene on each call.
 */
#include "pieces/piece_layer.h"

namespace jogo {

plat::LayerMask mascaraPecas(plat::Scene& cena) { return cena.layers().mask(kCamadaPecas); }

}  // namespace jogo
