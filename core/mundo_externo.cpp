// What the game reads of the world outside its clock: the time check's
// verdict and the internet, each through the observer when one is set.
#include <utility>

#include "core/cena.h"
#include "timecheck/tempo.h"

namespace jogo {
namespace {

ObservadorExterno& observador() {
    static ObservadorExterno o;
    return o;
}

bool visto(std::string_view fonte, bool resposta) { return observador() ? observador()(fonte, resposta) : resposta; }

}  // namespace

void observarMundoExterno(ObservadorExterno o) { observador() = std::move(o); }

bool liberado(ObjRef relogio) {
    const Tempo* tempo = comp<Tempo>(relogio);
    return visto("liberado", tempo && tempo->Liberado());
}

bool internetAlcancavel(plat::Engine& motor) { return visto("internet", motor.device().internetReachable()); }

}  // namespace jogo
