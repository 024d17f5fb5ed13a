/*
 * Gives the interface layer an empty collision mask, leaving it no layer to collide with.
 */
#include "scene/interface_contacts.h"

#include "platform/physics/layers.h"
#include "scene/build_util.h"

namespace conteudo {

void separarInterface(plat::Engine& engine) {
    engine.physics().setLayerCollisions(engine.scene().layers().index(kCamadaInterface), 0);
}

}  // namespace conteudo
