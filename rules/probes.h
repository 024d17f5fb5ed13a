#pragma once
// The short ray casts through which the rules see pieces: nothing keeps a
// grid, so every neighbour, support and column top is found this way.
#include <array>
#include <optional>

#include "core/cena.h"

namespace jogo {

// A face-to-face neighbour covers the stretch 0.8 to 1.0 from a piece's centre.
constexpr float kAlcanceSonda = 0.2f;

// First piece hit along the ray, if any.
std::optional<plat::RayHit> raioPecas(plat::Vec2 origem, plat::Vec2 direcao, float comprimento);

// The piece's four face axes in probe order: +r, +u, -r, -u.
std::array<plat::Vec2, 4> eixosDaPeca(ObjRef peca);

// The ray that starts one unit from the centre on the -eixo side and runs
// back towards it along eixo.
std::optional<plat::RayHit> sondar(ObjRef peca, plat::Vec2 eixo);

// While a search runs nothing moves, and its passes (the group, the target
// choice, the group again from its target) probe the same pieces over and
// over: while one of these lives, each distinct probe is cast only once.
class LembrarSondas {
public:
    LembrarSondas();
    ~LembrarSondas();
    LembrarSondas(const LembrarSondas&) = delete;
    LembrarSondas& operator=(const LembrarSondas&) = delete;

private:
    bool dono_;
};

// The two probes that find the pieces diagonally below: along -u, then -r.
bool apoioPorU(ObjRef peca);
bool apoioPorR(ObjRef peca);

}  // namespace jogo
