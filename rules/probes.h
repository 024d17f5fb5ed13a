#pragma once
// The short ray casts through which the rules see pieces: nothing keeps a
// grid, so every neighbour, support and column top is found this way.
#include <array>
#include <optional>

#include "core/scene_access.h"

namespace jogo {

// A face-to-face neighbour covers the stretch 0.8 to 1.0 from a piece's centre.
constexpr float kAlcanceSonda = 0.2f;
// Pieces rest turned this far, so their faces look along the diagonals.
constexpr float kGiroRepouso = 45.f;

// First piece hit along the ray, if any.
std::optional<plat::RayHit> raioPecas(plat::Engine& motor, plat::Vec2 origem, plat::Vec2 direcao, float comprimento);

// The piece's four face axes in probe order: +r, +u, -r, -u.
std::array<plat::Vec2, 4> eixosDaPeca(ObjRef peca);
// The same for a piece at rest.
std::array<plat::Vec2, 4> eixosDeRepouso();

}  // namespace jogo
