#pragma once
// On every piece: forwards impacts to the controller.
#include "platform/scene/behaviour.h"

class GameControllerClassicMode;

class CollisionChecker : public plat::BehaviourOf<CollisionChecker> {
public:
    void start() override;  // finds the controller on "GameController"
    void onContactEnter(const plat::Contact2D& contact) override;

    GameControllerClassicMode* gc = nullptr;
};
