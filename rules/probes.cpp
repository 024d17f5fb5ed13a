#include "rules/probes.h"

#include <vector>

#include "pieces/piece_layer.h"

namespace jogo {

std::optional<plat::RayHit> raioPecas(plat::Vec2 origem, plat::Vec2 direcao, float comprimento) {
    return motor().physics().raycast(origem, direcao, comprimento, mascaraPecas());
}

std::array<plat::Vec2, 4> eixosDaPeca(ObjRef peca) {
    const plat::Vec2 r = peca->right().xy();
    const plat::Vec2 u = peca->up().xy();
    return {r, u, plat::Vec2{-r.x, -r.y}, plat::Vec2{-u.x, -u.y}};
}

namespace {

struct Sonda {
    plat::Vec2 origem, eixo;
    std::optional<plat::RayHit> acerto;
};

bool lembrando = false;
std::vector<Sonda> lembradas;

}  // namespace

LembrarSondas::LembrarSondas() : dono_(!lembrando) { lembrando = true; }

LembrarSondas::~LembrarSondas() {
    if (!dono_) return;
    lembrando = false;
    lembradas.clear();
}

std::optional<plat::RayHit> sondar(ObjRef peca, plat::Vec2 eixo) {
    const plat::Vec2 p = peca->position().xy();
    const plat::Vec2 origem{p.x - eixo.x, p.y - eixo.y};
    if (!lembrando) return raioPecas(origem, eixo, kAlcanceSonda);
    for (const Sonda& s : lembradas)
        if (s.origem == origem && s.eixo == eixo) return s.acerto;
    lembradas.push_back({origem, eixo, raioPecas(origem, eixo, kAlcanceSonda)});
    return lembradas.back().acerto;
}

bool apoioPorU(ObjRef peca) { return sondar(peca, peca->up().xy()).has_value(); }
bool apoioPorR(ObjRef peca) { return sondar(peca, peca->right().xy()).has_value(); }

}  // namespace jogo
