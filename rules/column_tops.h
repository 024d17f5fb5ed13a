#pragma once
// The five launch columns: their head cells and the top piece of each.
#include <array>

#include "core/game_controller.h"
#include "core/scene_access.h"

namespace jogo {

constexpr int kColunas = 5;
// Positions of the column heads, left to right, in the background cells.
constexpr std::array<int, kColunas> kCabecasColunas{0, 4, 7, 11, 14};

// False (after one log line) when some head cell is missing.
bool cabecasPresentes(const GameControllerClassicMode& gc);
// Head cell of column c (0 to 4); needs cabecasPresentes.
ObjRef cabecaDaColuna(const GameControllerClassicMode& gc, int c);

// The piece met first straight down from each head, except that a piece
// shared with a neighbouring column is left to that neighbour and the
// column looks through it (the second column never does). Needs
// cabecasPresentes.
using TopoColunas = std::array<ObjRef, kColunas>;
TopoColunas topoDasColunas(const GameControllerClassicMode& gc);

}  // namespace jogo
