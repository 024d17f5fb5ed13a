#pragma once
// The game's palette: the piece colours by value and the colours of the
// board, the screens and the buttons.
#include <vector>

#include "platform/math.h"

namespace conteudo::cores {

// Entry v - 1 is the colour of value v. Every entry carries a white number
// legibly and stands out from the resting cells.
const std::vector<plat::Color32>& losangos();

inline constexpr plat::Color32 kCelula{51, 56, 83, 255};  // resting cells
inline constexpr plat::Color32 kFundo{24, 27, 42, 255};   // background plane
inline constexpr plat::Color32 kParede{86, 94, 134, 255}; // wall and floor teeth
inline constexpr plat::Color32 kPainel{36, 40, 62, 245};
inline constexpr plat::Color32 kBorda{70, 78, 115, 255};
inline constexpr plat::Color32 kBotao{51, 56, 83, 255};
inline constexpr plat::Color32 kBotaoClaro{226, 229, 242, 255};
inline constexpr plat::Color32 kBranco{255, 255, 255, 255};
inline constexpr plat::Color32 kTextoSuave{176, 184, 214, 255};
inline constexpr plat::Color32 kRecorde{255, 202, 64, 255};  // best score, new records
inline constexpr plat::Color32 kMoeda{255, 202, 64, 255};
inline constexpr plat::Color32 kGasto{255, 112, 112, 255};
inline constexpr plat::Color32 kGanho{120, 230, 140, 255};
inline constexpr plat::Color32 kEscurecer{8, 9, 16, 190};
inline constexpr plat::Color32 kMarcaDeletar{255, 64, 64, 255};

}  // namespace conteudo::cores
