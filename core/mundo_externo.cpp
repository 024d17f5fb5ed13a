// What the game reads of the world outside its clock: the time check's
// verdict and the internet, each passed through the engine, whose frame tap
// may keep it (a recording) or give a recorded one back (a replay).
#include "core/mundo_externo.h"

#include "core/scene_access.h"
#include "timecheck/tempo.h"

namespace jogo {

bool liberado(plat::Engine& motor, ObjRef relogio) {
    const Tempo* tempo = comp<Tempo>(relogio);
    return motor.outsideAnswer("liberado", tempo && tempo->Liberado());
}

bool internetAlcancavel(plat::Engine& motor) {
    return motor.outsideAnswer("internet", motor.device().internetReachable());
}

}  // namespace jogo
