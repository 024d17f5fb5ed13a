// The advert waiting screen: the reward count-up and, after 15 s, the
// close button that lets the player give up.
#include "core/game_controller.h"
#include "core/scene_access.h"

using GC = GameControllerClassicMode;
using namespace jogo;

namespace {
constexpr float kDesistencia = 15;  // seconds before the close button shows
const plat::Vec3 kFecharRecompensa{1.63f, -0.32f, -15.81f};
const plat::Vec3 kFecharContinuar{1.01f, -3.0f, -15.81f};
}  // namespace

void GC::PassoCarregandoPropaganda() {
    if (tempoCarregandoPropaganda <= kDesistencia) {
        tempoCarregandoPropaganda += engine().time().deltaTime;
        float t = plat::clamp01(tempoCarregandoPropaganda / kDesistencia);
        int valor = plat::roundHalfEven(double(lerInteiro(valorRecompensa)) * t);
        escreverTexto(dinheiroTelaPropaganda, "+" + std::to_string(valor));
        return;
    }
    plat::GameObject* fechar = botaoFecharPropaganda.get();
    if (!fechar || fechar->activeSelf()) return;
    fechar->setActive(true);
    if (!estaVazio(telaCarregandoPropagandaRecompensa))
        fechar->setLocalPosition(kFecharRecompensa);
    else if (!estaVazio(telaCarregandoPropagandaContinuar))
        fechar->setLocalPosition(kFecharContinuar);
}
