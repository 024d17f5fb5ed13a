#include "input/touch_controller.h"

#include "core/game_controller.h"
#include "core/scene_access.h"

// Only the first finger counts. A touch whose begin was not forwarded (one
// that started while the previous one was still held) still moves and ends.
void TouchController::update() {
    plat::Engine& motor = engine();
    const plat::Input& entrada = motor.input();
    if (entrada.touchCount() == 0 || !gameController) return;
    const plat::Touch& toque = entrada.touch(0);
    const plat::Vec3 ponto = motor.screenToWorld(toque.position);
    switch (toque.phase) {
    case plat::TouchPhase::Began:
        if (tocado) return;
        tocado = true;
        gameController->TouchHold(ponto);
        return;
    case plat::TouchPhase::Moved:
        if (tocado) gameController->TouchHold(ponto);
        return;
    case plat::TouchPhase::Ended:
        if (!tocado) return;
        tocado = false;
        gameController->TouchUp(ponto);
        return;
    case plat::TouchPhase::Stationary:
    case plat::TouchPhase::Canceled:
        return;
    }
}
