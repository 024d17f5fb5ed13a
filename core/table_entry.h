#pragma once
// Bounded reads of the scene's tables (colours, sprites, clips, cells).
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"

namespace jogo {

// Entry `indice` of a scene table. An index past either end is a fault of
// the caller or of the scene: it logs one line and takes the nearest entry.
// Null only for an empty table.
template <class T>
const T* entrada(const std::vector<T>& tabela, int indice, std::string_view nomeTabela) {
    if (tabela.empty()) {
        plat::logLine(std::string(nomeTabela) + " is empty; nothing to read at " + std::to_string(indice));
        return nullptr;
    }
    const int ultimo = int(tabela.size()) - 1;
    if (indice < 0 || indice > ultimo) {
        const int usado = indice < 0 ? 0 : ultimo;
        plat::logLine(std::string(nomeTabela) + " has no entry " + std::to_string(indice) + "; using entry " +
                      std::to_string(usado));
        indice = usado;
    }
    return &tabela[size_t(indice)];
}

}  // namespace jogo
