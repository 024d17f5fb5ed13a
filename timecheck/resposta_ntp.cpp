/*
 * Builds an NTP request and turns the reply into Unix milliseconds. The nonce ties the two
 * together: it travels in the request's transmit field, a server returns it in the originate
 * field, and decoding needs the same value again.
 */
#include "timecheck/resposta_ntp.h"

#include <random>

#include "timecheck/tempo.h"

namespace {

constexpr size_t kOriginate = 24;
constexpr size_t kTransmit = 40;
constexpr int64_t kMs1900Ate1970 = 2208988800LL * 1000;
constexpr int64_t kMsPorEra = (int64_t(1) << 32) * 1000;

// Bytes read least significant first and then reversed give the big-endian
// wire value on any host.
uint32_t Palavra(std::span<const uint8_t> b, size_t em) {
    const uint64_t invertida = uint64_t(b[em]) | uint64_t(b[em + 1]) << 8 | uint64_t(b[em + 2]) << 16 |
                               uint64_t(b[em + 3]) << 24;
    return Tempo::ArrumarPosicoesBytes(invertida);
}

// Joins seconds (high half) and fraction (low half); eight bytes must be readable from em.
uint64_t Carimbo(std::span<const uint8_t> b, size_t em) { return uint64_t(Palavra(b, em)) << 32 | Palavra(b, em + 4); }

RespostaNtp Recusada(std::string motivo) { return {false, 0, std::move(motivo)}; }

}  // namespace

uint32_t Tempo::ArrumarPosicoesBytes(uint64_t x) {
    return uint32_t((x & 0x000000ff) << 24 | (x & 0x0000ff00) << 8 | (x & 0x00ff0000) >> 8 | (x & 0xff000000) >> 24);
}

PacoteNtp MontarPedido(uint64_t nonce) {
    PacoteNtp pedido{};
    // In binary 00 011 011: leap indicator 0, version 3, mode 3 (client).
    pedido[0] = 0x1B;
    for (int i = 0; i < 8; ++i) pedido[kTransmit + size_t(i)] = uint8_t(nonce >> (56 - 8 * i));
    return pedido;
}

uint64_t NovoNonce() {
    std::random_device fonte;
    // Zero means not drawn yet and is never returned, so a reply with a blank originate field
    // cannot match.
    uint64_t nonce = 0;
    while (nonce == 0) nonce = uint64_t(fonte()) << 32 | fonte();
    return nonce;
}

int64_t MilissegundosUnix(uint32_t segundos, uint32_t fracao) {
    // The fraction counts 1/2^32 s: 0x80000000 gives 500 ms. The 64-bit product avoids overflow.
    const uint64_t ms = uint64_t(segundos) * 1000 + (uint64_t(fracao) * 1000 >> 32);
    // The seconds wrap in 2036. A clear top bit is taken as the next era, so 0 gives 2085978496000
    // ms, not a date in 1900.
    const int64_t era = (segundos & 0x80000000u) ? 0 : kMsPorEra;
    return int64_t(ms) + era - kMs1900Ate1970;
}

RespostaNtp DecodificarResposta(std::span<const uint8_t> recebidos, uint64_t nonce) {
    // The length comes first, since the checks below index into the bytes.
    if (recebidos.size() < kTamanhoPacoteNtp)
        return Recusada("reply too short (" + std::to_string(recebidos.size()) + " bytes)");
    const int salto = recebidos[0] >> 6;
    const int modo = recebidos[0] & 7;
    const int estrato = recebidos[1];
    if (modo != 4) return Recusada("not a server reply (mode " + std::to_string(modo) + ")");
    if (salto == 3) return Recusada("server not synchronised (leap indicator 3)");
    if (estrato < 1 || estrato > 15) return Recusada("server refused or unsynchronised (stratum " + std::to_string(estrato) + ")");
    if (Carimbo(recebidos, kTransmit) == 0) return Recusada("reply without a transmit time");
    if (Carimbo(recebidos, kOriginate) != nonce) return Recusada("reply does not answer our request");
    return {true, MilissegundosUnix(Palavra(recebidos, kTransmit), Palavra(recebidos, kTransmit + 4)), {}};
}
