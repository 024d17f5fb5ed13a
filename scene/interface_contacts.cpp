#include "scene/interface_contacts.h"

#include "platform/physics/layers.h"
#include "scene/build_util.h"

namespace conteudo {

void separarInterface(plat::Physics& physics) {
    physics.setLayerCollisions(plat::layerIndex(kCamadaInterface), 0);
}

}  // namespace conteudo
