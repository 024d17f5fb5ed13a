/*
 * Passes whatever touches it to DestruicaoQuedaPecas, provided a controller is set.
 */
#include "pieces/destruir_pecas_controller.h"

#include "core/game_controller.h"

void DestruirPecasController::onContactEnter(const plat::Contact2D& contact) {
    if (gc) gc->DestruicaoQuedaPecas(contact.other);
}
