// A held finger over the field lights the column a release would launch into.
#include "core/game_controller.h"
#include "core/scene_access.h"
#include "pieces/aiming.h"

using GC = GameControllerClassicMode;

void GC::TouchHold(Vec3 posicao) {
    if (EstadoAtual != Estado::Jogando) return;
    const Vec3 ponto{posicao.x, posicao.y, fundo ? fundo->position().z : 0.f};
    if (!jogo::tocou(areaToqueLosangos, ponto) || jogo::comboEmCena(scene())) {
        losangoBrilhante = {};
        return;
    }
    if (deletando) return;
    if (Obj coluna = VerificarInicioLancamentoLosango(posicao)) losangoBrilhante = coluna;
}
