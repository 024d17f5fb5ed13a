/*
 * Reads the animator on `limites`; without one, nothing counts as animating.
 */
#include "rules/holes.h"

#include "core/scene_access.h"

namespace jogo {

bool buracoAnimando(const GameControllerClassicMode& gc) {
    const plat::Animator* a = animador(gc.limites);
    return a && !a->isState("Vazio");
}

}  // namespace jogo
