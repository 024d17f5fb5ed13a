#pragma once
// On the kill zone: forwards fallen pieces to the controller.
#include "platform/scene/behaviour.h"

class GameControllerClassicMode;

class DestruirPecasController : public plat::BehaviourOf<DestruirPecasController> {
public:
    void onContactEnter(const plat::Contact2D& contact) override;

    GameControllerClassicMode* gc = nullptr;  // set by the scene
};
