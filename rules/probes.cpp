#include "rules/probes.h"

#include "pieces/piece_layer.h"

namespace jogo {

namespace {

std::array<plat::Vec2, 4> eixos(plat::Vec2 r, plat::Vec2 u) {
    return {r, u, plat::Vec2{-r.x, -r.y}, plat::Vec2{-u.x, -u.y}};
}

// The ray that starts one unit from the centre on the -eixo side and runs
// back towards it along eixo.
bool sondar(ObjRef peca, plat::Vec2 eixo) {
    const plat::Vec2 p = peca->position().xy();
    return raioPecas(peca->scene().engine(), {p.x - eixo.x, p.y - eixo.y}, eixo, kAlcanceSonda).has_value();
}

}  // namespace

std::optional<plat::RayHit> raioPecas(plat::Engine& motor, plat::Vec2 origem, plat::Vec2 direcao, float comprimento) {
    return motor.physics().raycast(origem, direcao, comprimento, mascaraPecas(motor.scene()));
}

std::array<plat::Vec2, 4> eixosDaPeca(ObjRef peca) { return eixos(peca->right().xy(), peca->up().xy()); }

std::array<plat::Vec2, 4> eixosDeRepouso() {
    return eixos(plat::rotateZ({1, 0, 0}, kGiroRepouso).xy(), plat::rotateZ({0, 1, 0}, kGiroRepouso).xy());
}

bool apoioPorU(ObjRef peca) { return sondar(peca, peca->up().xy()); }
bool apoioPorR(ObjRef peca) { return sondar(peca, peca->right().xy()); }

}  // namespace jogo
