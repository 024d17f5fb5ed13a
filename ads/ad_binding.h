#pragma once
// Binds advert SDK events to controller methods. The binding holds the
// controller's object handle, not a pointer: an event that arrives after a
// scene reload finds the old controller gone and does nothing.
#include "core/game_controller.h"
#include "core/scene_access.h"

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

// The same for the events of one rewarded advert, which reach the
// controller only while `campo` still holds that advert: one the player gave
// up, or that a newer request replaced, may still answer, and its answer
// would close the newer request's screen.
template <class Metodo>
auto ligar(GameControllerClassicMode& gc, std::shared_ptr<plat::RewardedAd> GameControllerClassicMode::*campo,
           const std::shared_ptr<plat::RewardedAd>& anuncio, Metodo metodo) {
    plat::ObjRef dono = gc.objRef();
    std::weak_ptr<plat::RewardedAd> este = anuncio;
    return [dono, campo, este, metodo](void* sender, const auto& args) {
        auto* controlador = jogo::comp<GameControllerClassicMode>(dono);
        std::shared_ptr<plat::RewardedAd> atual = este.lock();
        if (controlador && atual && controlador->*campo == atual) (controlador->*metodo)(sender, args);
    };
}

}  // namespace ads
