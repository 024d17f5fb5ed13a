#pragma once
// What the game reads of the world outside its clock.
#include "platform/engine.h"
#include "platform/scene/object_ref.h"

namespace jogo {

// The time check's verdict: `liberado` of the Tempo component on `relogio`
// (false when there is none).
bool liberado(plat::Engine& motor, plat::ObjRef relogio);
// The device reports the internet as reachable.
bool internetAlcancavel(plat::Engine& motor);
// Both answers come from outside the game's clock, and reach the game
// through Engine::outsideAnswer ("liberado", "internet").

}  // namespace jogo
