#include "pieces/piece_layer.h"

namespace jogo {

plat::LayerMask mascaraPecas() {
    static const plat::LayerMask mask = plat::layerMask(kCamadaPecas);
    return mask;
}

}  // namespace jogo
