#pragma once
// Binds advert SDK events to controller methods. The binding holds the
// controller's object handle, not a pointer: an event that arrives after a
// scene reload finds the old controller gone and does nothing.
#include "core/cena.h"
#include "core/game_controller.h"

namespace ads {

using MetodoEvento = void (GameControllerClassicMode::*)(void*, const plat::AdEventArgs&);
using MetodoRecompensa = void (GameControllerClassicMode::*)(void*, const plat::AdReward&);

template <class Metodo>
auto ligar(GameControllerClassicMode& gc, Metodo metodo) {
    plat::ObjRef dono = gc.objRef();
    return [dono, metodo](void* sender, const auto& args) {
        if (auto* controlador = jogo::comp<GameControllerClassicMode>(dono)) (controlador->*metodo)(sender, args);
    };
}

}  // namespace ads
