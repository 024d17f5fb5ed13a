// Saved-game text against arbitrary input. The reader must never crash, and
// what it accepts must write back to a text that reads the same. The writer,
// given any game the bytes make (figures past their caps, pieces anywhere),
// must write a text that reads back whole, with no piece entry dropped.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "save/saved_game_text.h"

namespace {

constexpr int kTamanhoTabela = 15;

template <class T>
T tirar(const uint8_t*& data, size_t& size) {
    T v{};
    const size_t n = size < sizeof v ? size : sizeof v;
    std::memcpy(&v, data, n);
    data += n;
    size -= n;
    return v;
}

jogo::JogoSalvo jogoDosBytes(const uint8_t* data, size_t size) {
    jogo::JogoSalvo j;
    j.continuou = tirar<uint8_t>(data, size) & 1;
    for (int* campo : {&j.vezesBotaoRecompensaApareceu, &j.numeroMaisBaixo, &j.pontuacao, &j.melhorPontuacao,
                       &j.dinheiro, &j.valorDeletar, &j.ultimoNovoLosango, &j.novoLosango})
        *campo = tirar<int32_t>(data, size);
    while (size > 0) {
        jogo::PecaSalva p;
        p.valor = tirar<int8_t>(data, size);
        p.x = tirar<float>(data, size);
        p.y = tirar<float>(data, size);
        p.z = tirar<float>(data, size);
        j.pecas.push_back(p);
    }
    return j;
}

void escritaSempreLida(const uint8_t* data, size_t size) {
    const std::string escrito = jogo::escrever(jogoDosBytes(data, size), kTamanhoTabela);
    const jogo::LeituraJogoSalvo lida = jogo::lerJogoSalvo(escrito, kTamanhoTabela);
    if (!lida.jogo || !lida.descartadas.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    escritaSempreLida(data, size);
    const std::string_view texto(reinterpret_cast<const char*>(data), size);
    const jogo::LeituraJogoSalvo leitura = jogo::lerJogoSalvo(texto, kTamanhoTabela);
    if (!leitura.jogo) {
        if (leitura.motivo.empty()) std::abort();
        return 0;
    }
    const std::string escrito = jogo::escrever(*leitura.jogo, kTamanhoTabela);
    const jogo::LeituraJogoSalvo relida = jogo::lerJogoSalvo(escrito, kTamanhoTabela);
    if (!relida.jogo || !relida.descartadas.empty() || jogo::escrever(*relida.jogo, kTamanhoTabela) != escrito)
        std::abort();
    return 0;
}
