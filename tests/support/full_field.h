#pragma once
// A saved game whose field is full but for the head of column 3: the next
// launch there ends the game.
#include <string>

#include "scene/field_geometry.h"

namespace vantorel::test {

// Seventeen pieces on their cells with the head of column 3 free. Each
// column holds one value, and neighbours always lie in the next column, so
// nothing merges. Continue unused, no offers yet, limit 5, best 120, money
// 500, price 180, nothing deleted, waiting piece 1.
inline std::string campoQuaseCheio(int pontuacao) {
    namespace c = conteudo::campo;
    std::string pecas;
    for (int col = 0; col < 5; ++col) {
        bool alta = col % 2 == 0;
        int n = alta ? 4 : 3;
        for (int k = 0; k < n; ++k) {
            if (col == 2 && k == 0) continue;
            float y = alta ? c::kCelulasAltas[size_t(k)] : c::kCelulasBaixas[size_t(k)];
            pecas += "&" + std::to_string(col + 1) + "|" + std::to_string(c::kColunasX[size_t(col)]) + "|" +
                     std::to_string(y) + "|0";
        }
    }
    return "0/0/5/" + std::to_string(pontuacao) + "/120/500/180/0/1/" + pecas;
}

}  // namespace vantorel::test
