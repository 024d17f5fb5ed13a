/*
 * Turns a state into its name through a table indexed by the enum's number.
 */
#include "core/estado.h"

#include <iterator>

const char* nomeEstado(Estado e) {
    // Keep this in Estado's order: Jogando is 4, so its name is the fifth entry.
    static const char* const nomes[] = {
        "PreparandoTabuleiro", "Reiniciando", "Caindo", "UnindoCombinacoes", "Jogando",
        "FimDeJogo", "Pausado", "Reiniciado", "CarregandoPropaganda",
    };
    const auto i = static_cast<int32_t>(e);
    if (i < 0 || i >= int32_t(std::size(nomes))) return "?";
    return nomes[i];
}
