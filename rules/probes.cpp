#include "rules/probes.h"

namespace jogo {

std::optional<plat::RayHit> raioPecas(plat::Vec2 origem, plat::Vec2 direcao, float comprimento) {
    return motor().physics().raycast(origem, direcao, comprimento, mascaraPecas());
}

std::array<plat::Vec2, 4> eixosDaPeca(ObjRef peca) {
    const plat::Vec2 r = peca->right().xy();
    const plat::Vec2 u = peca->up().xy();
    return {r, u, plat::Vec2{-r.x, -r.y}, plat::Vec2{-u.x, -u.y}};
}

std::optional<plat::RayHit> sondar(ObjRef peca, plat::Vec2 eixo) {
    const plat::Vec2 p = peca->position().xy();
    return raioPecas({p.x - eixo.x, p.y - eixo.y}, eixo, kAlcanceSonda);
}

bool apoioPorU(ObjRef peca) { return sondar(peca, peca->up().xy()).has_value(); }
bool apoioPorR(ObjRef peca) { return sondar(peca, peca->right().xy()).has_value(); }

}  // namespace jogo
