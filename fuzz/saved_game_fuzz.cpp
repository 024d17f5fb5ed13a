// Saved-game reader against arbitrary text: it must never crash, and what it
// accepts must write back to a text that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "economy/saved_game_text.h"

namespace {
constexpr int kTamanhoTabela = 15;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view texto(reinterpret_cast<const char*>(data), size);
    const jogo::LeituraJogoSalvo leitura = jogo::lerJogoSalvo(texto, kTamanhoTabela);
    if (!leitura.jogo) {
        if (leitura.motivo.empty()) std::abort();
        return 0;
    }
    const std::string escrito = jogo::escrever(*leitura.jogo);
    const jogo::LeituraJogoSalvo relida = jogo::lerJogoSalvo(escrito, kTamanhoTabela);
    if (!relida.jogo || jogo::escrever(*relida.jogo) != escrito) std::abort();
    return 0;
}
