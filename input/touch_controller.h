#pragma once
// Turns the first touch of the frame into hold and release events.
#include "platform/scene/behaviour.h"

class GameControllerClassicMode;

class TouchController : public plat::BehaviourOf<TouchController> {
public:
    void update() override;

    GameControllerClassicMode* gameController = nullptr;  // set by the scene
    bool tocado = false;
};
