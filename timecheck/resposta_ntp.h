#pragma once
// The NTP exchange on the wire: the 48-byte client request and the checks
// and decoding of a server's reply. Pure functions, so the decoder can be
// fuzzed.
#include <array>
#include <cstdint>
#include <span>
#include <string>

inline constexpr size_t kTamanhoPacoteNtp = 48;
using PacoteNtp = std::array<uint8_t, kTamanhoPacoteNtp>;

// Leap indicator 0, version 3, mode 3 (client); the nonce goes in the
// transmit timestamp, which a server copies into its reply's originate field.
PacoteNtp MontarPedido(uint64_t nonce);

// A fresh non-zero nonce from the operating system's random source.
uint64_t NovoNonce();

struct RespostaNtp {
    bool valida = false;
    int64_t msUnix = 0;   // the transmit time, milliseconds since 1970 UTC
    std::string motivo;   // why the reply was refused, when it was
};

// `recebidos`: the bytes actually received. Accepts only a synchronised
// server's answer to the request that carried `nonce`.
RespostaNtp DecodificarResposta(std::span<const uint8_t> recebidos, uint64_t nonce);

// NTP seconds and fraction (2^-32 s) to milliseconds since 1970. Seconds
// with the top bit clear belong to the era that starts in 2036.
int64_t MilissegundosUnix(uint32_t segundos, uint32_t fracao);
