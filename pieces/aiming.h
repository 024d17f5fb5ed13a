#pragma once
// The field actions of a release: launching the waiting piece or, in delete
// mode, deleting a piece; and the hit test every touch target uses.
#include <vector>

#include "core/game_controller.h"
#include "core/scene_access.h"

namespace jogo {

// A touch target is hit when its enabled box collider's bounds hold the
// point; an inactive object or a disabled collider is never hit.
bool tocou(ObjRef alvo, plat::Vec3 ponto);

// A combo label is still playing the first 80 % of its animation: the field
// takes no aim or launch meanwhile.
bool comboEmCena(const plat::Scene& cena);

enum class Soltura {
    Recusada,  // the field is busy: only the guide is cleared
    Parou,     // nothing to launch or delete: the release ends here
    Feita,     // launched or deleted
};

// A release inside the touch area, in state Jogando.
Soltura soltarNoCampo(GameControllerClassicMode& gc, plat::Vec3 posicao);

// Where a launch from the guide drops the waiting piece: one x, or the
// right and the left one of a lean that is drawn at the launch.
std::vector<float> pontosDeQueda(plat::Engine& motor, plat::Vec3 guia);

// A tap on the waiting piece: deletes it in delete mode.
void deletarPecaEmEspera(GameControllerClassicMode& gc);

}  // namespace jogo
