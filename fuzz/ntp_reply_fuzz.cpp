// Time server reply decoder against arbitrary datagrams: it must never crash,
// and what it accepts must answer the request and give a time inside the two
// NTP eras it reads (1968 to 2104), which then formats as a date.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/local_time.h"
#include "timecheck/horario.h"
#include "timecheck/resposta_ntp.h"

namespace {

constexpr int64_t kPrimeiroMs = ((int64_t(1) << 31) - 2208988800LL) * 1000;  // 1968-01-20
constexpr int64_t kUltimoMs = kPrimeiroMs + (int64_t(1) << 32) * 1000;      // 2104-02-26

uint64_t Nonce(std::span<const uint8_t> b) {
    uint64_t n = 0;
    for (uint8_t byte : b) n = n << 8 | byte;
    return n;
}

}  // namespace

// Input: 8 bytes of nonce, then the datagram.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    const std::span<const uint8_t> entrada(data, size);
    const uint64_t nonce = Nonce(entrada.first(8));
    const std::span<const uint8_t> resposta = entrada.subspan(8);
    const RespostaNtp r = DecodificarResposta(resposta, nonce);
    if (!r.valida) {
        if (r.motivo.empty()) std::abort();
        return 0;
    }
    if (resposta.size() < kTamanhoPacoteNtp || Nonce(resposta.subspan(24, 8)) != nonce) std::abort();
    if (r.msUnix < kPrimeiroMs || r.msUnix >= kUltimoMs) std::abort();
    static const auto zona = plat::fixedOffsetTimeZone(-14 * 60);
    const plat::LocalDateTime local = zona->fromUtc(r.msUnix);
    if (FormatarDataAgora(local).size() < 17) std::abort();
    LiberadoNoHorario(local);
    return 0;
}
