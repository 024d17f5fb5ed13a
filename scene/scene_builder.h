#pragma once
// Builds the whole game scene: field, walls, cells, displays, buttons,
// screens, templates, animations, colours, sprites and sounds, and the
// controller with every scene reference filled in.
#include <string>

#include "platform/engine.h"

class GameControllerClassicMode;

namespace conteudo {

// Settings of the run that the scene hands to its components.
struct AjustesCena {
    std::string servidorNtp;  // "HOST[:PORT]" for the time check; empty: its default
    bool consultarHorario = true;  // false: no time check on "relogio" (a replay gives its verdicts back)
};
void construir(plat::Engine& engine, const AjustesCena& ajustes);
// The controller of the scene (on the object "GameController").
GameControllerClassicMode* controlador(const plat::Scene& cena);

}  // namespace conteudo
