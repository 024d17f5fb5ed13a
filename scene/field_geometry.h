#pragma once
// The playfield's physical layout. The rule code assumes these numbers (the
// 0.62 column pitch, the 1.25 rise per cell in a column, the lowest slots of
// columns 2 and 4 at y -2.22), so change them together with those constants.
#include <array>

#include "platform/math.h"

namespace conteudo::campo {

// Column centres, left to right.
inline constexpr std::array<float, 5> kColunasX{-1.24f, -0.62f, 0.0f, 0.62f, 1.24f};

// Cell heights per column, from the column head downwards. Columns 1, 3, 5
// hold four cells, columns 2 and 4 three: 18 cells, a full field.
inline constexpr std::array<float, 4> kCelulasAltas{0.905f, -0.345f, -1.595f, -2.845f};
inline constexpr std::array<float, 3> kCelulasBaixas{0.28f, -0.97f, -2.22f};
inline constexpr int kTotalCelulas = 18;

// A piece: a square box turned 45 degrees. Box2D's polygon skin (0.01 on
// each side) less the overlap it leaves in resting contacts (0.005) makes
// the face-to-face distance 2 * 0.4325 + 0.015 = 0.88, the lattice's
// diagonal spacing between neighbouring centres, so a full column of stacked
// pieces stays on its cells instead of sinking below them.
inline constexpr float kMeioLadoPeca = 0.4325f;
inline constexpr float kRotacaoPeca = 45.0f;
inline constexpr float kAtritoPeca = 0.1f;
inline constexpr float kRicochetePeca = 0.0f;
inline constexpr float kLadoVisualPeca = 0.86f;

// Walls and floor. Each side wall stands where a column of piece-sized
// rhombi centred at x = +-kParedeX, from kParedeBaixo to kParedeAlto, would
// make one straight line of their inner tips just outside the outer columns:
// pieces fall straight down columns 1 and 5 and rest against the wall on
// their cells. The floor teeth, fixed rhombi of a piece's size, sit one row
// below the lowest cells and make the notches of columns 1, 3 and 5.
inline constexpr float kParedeX = 2.475f;
inline constexpr float kParedeBaixo = -2.7f;
inline constexpr float kParedeAlto = -2.7f + 0.025f * 159;
// The lid's underside: a piece touching it has its centre at the walls' top.
inline constexpr float kTampaBaixo = kParedeAlto + kMeioLadoPeca * 1.41421356f;
inline constexpr float kChaoY = -3.47f;
inline constexpr std::array<float, 4> kChaoX{-1.86f, -0.62f, 0.62f, 1.86f};

// Pieces that leave the field land here: through a hole, or over a wall
// when a shake throws them out. Wide and deep, so that nothing can fall
// past it for ever (the turn would never see the field at rest).
inline constexpr plat::Vec3 kZonaQueda{0.0f, -7.0f, 0.0f};
inline constexpr plat::Vec2 kTamanhoZonaQueda{400.0f, 4.0f};

// The launcher stands above the field, outside the touch area.
inline constexpr plat::Vec3 kLancador{0.0f, 2.55f, 0.0f};

// The touch area covers the whole field, from below the floor teeth to just
// above the highest cell.
inline constexpr plat::Vec3 kCentroAreaToque{0.0f, -0.925f, 0.0f};
inline constexpr plat::Vec2 kTamanhoAreaToque{4.4f, 5.35f};

}  // namespace conteudo::campo
