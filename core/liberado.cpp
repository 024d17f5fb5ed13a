// The game reads the time check through the component on `relogio`.
#include "core/cena.h"
#include "timecheck/tempo.h"

namespace jogo {

bool liberado(ObjRef relogio) {
    const Tempo* tempo = comp<Tempo>(relogio);
    return tempo && tempo->Liberado();
}

}  // namespace jogo
