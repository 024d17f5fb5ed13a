/*
 * Casts rays that hit only the piece layer, and lists a piece's four face axes, taken either from
 * its own turn or from the shared resting angle.
 */
#include "rules/probes.h"

#include "pieces/piece_layer.h"

namespace jogo {

namespace {

std::array<plat::Vec2, 4> eixos(plat::Vec2 r, plat::Vec2 u) {
    // Opposite faces stand two places apart.
    return {r, u, plat::Vec2{-r.x, -r.y}, plat::Vec2{-u.x, -u.y}};
}

}  // namespace

std::optional<plat::RayHit> raioPecas(plat::Engine& motor, plat::Vec2 origem, plat::Vec2 direcao, float comprimento) {
    return motor.physics().raycast(origem, direcao, comprimento, mascaraPecas(motor.scene()));
}

std::array<plat::Vec2, 4> eixosDaPeca(ObjRef peca) { return eixos(peca->right().xy(), peca->up().xy()); }

std::array<plat::Vec2, 4> eixosDeRepouso() {
    return eixos(plat::rotateZ({1, 0, 0}, kGiroRepouso).xy(), plat::rotateZ({0, 1, 0}, kGiroRepouso).xy());
}

}  // namespace jogo
