// The receiving side of Tempo: runs on its own worker thread, which the
// component joins before it goes away.
#include <chrono>
#include <exception>

#include "platform/engine.h"
#include "platform/local_time.h"
#include "platform/log.h"
#include "timecheck/horario.h"
#include "timecheck/tempo.h"

namespace {

using Relogio = std::chrono::steady_clock;

// A receive that waits no later than `prazo`; past it, a time-out at once.
plat::ReceiveOutcome receberAte(plat::UdpSocket& socket, std::span<uint8_t> buffer, Relogio::time_point prazo) {
    const auto falta = std::chrono::ceil<std::chrono::milliseconds>(prazo - Relogio::now()).count();
    if (falta > 0) return socket.receive(buffer, int(falta));
    plat::ReceiveOutcome esgotado;
    esgotado.status = plat::NetStatus::TimedOut;
    return esgotado;
}

}  // namespace

std::string Tempo::DataAgora() const { return decodificado_.load(std::memory_order_acquire) ? dataAgora : std::string(); }

void Tempo::IniciarRecepcao() {
    // The previous receiver posted the retry that led here as its last act.
    if (receptor_.joinable()) receptor_.join();
    try {
        receptor_ = std::thread(&Tempo::Receber, this, socket, ipAdress, engine_->beginRealIo());
    } catch (const std::exception& e) {
        plat::logLine(std::string("Tempo: ") + e.what());
        NovaTentativaSemResposta();
    }
}

// As standard clients do, an invalid datagram (a stray, a forgery, a
// refusal) is dropped and the wait goes on for a valid reply until the
// receive time-out: one bad packet cannot end the exchange, and a flood of
// them costs no more than the time-out. The first refusal says why.
void Tempo::Receber(std::shared_ptr<plat::UdpSocket> socketAtual, plat::SocketAddress servidor,
                   plat::RealIo::Operation espera) {
    const auto prazo = Relogio::now() + std::chrono::milliseconds(tempoLimiteRecepcaoMs);
    plat::ReceiveOutcome recebido;
    int descartados = 0;
    for (;;) {
        recebido = receberAte(*socketAtual, ntpData, prazo);
        if (!ReceiveCallback(recebido)) break;
        const RespostaNtp resposta = Decodificar(recebido, servidor);
        if (resposta.valida) break;
        if (descartados++ == 0) plat::logLine("Tempo: " + resposta.motivo + "; waiting on for a valid reply");
    }
    if (descartados > 1) plat::logLine("Tempo: " + std::to_string(descartados) + " invalid replies dropped");
    if (!decodificado_ && recebido.status != plat::NetStatus::Closed) NovaTentativaSemResposta();
    espera.end();  // the verdict and any retry are in before the clock runs free again
}

bool Tempo::ReceiveCallback(const plat::ReceiveOutcome& recebido) {
    if (recebido.ok()) return true;
    if (recebido.status == plat::NetStatus::Error) plat::logLine("Tempo: receive failed: " + recebido.error);
    if (recebido.status == plat::NetStatus::TimedOut)
        plat::logLine("Tempo: no reply within " + std::to_string(tempoLimiteRecepcaoMs) + " ms");
    liberado = false;
    return false;
}

RespostaNtp Tempo::Decodificar(const plat::ReceiveOutcome& recebido, const plat::SocketAddress& servidor) {
    const RespostaNtp resposta =
        recebido.from == servidor
            ? DecodificarResposta(std::span<const uint8_t>(ntpData).first(recebido.bytes), nonce_)
            : RespostaNtp{false, 0, "reply from " + recebido.from.toString() + ", not from the server"};
    if (!resposta.valida) return resposta;
    const plat::LocalDateTime local = plat::toLocalTime(resposta.msUnix);
    dataAgora = FormatarDataAgora(local);
    liberado = LiberadoNoHorario(local);
    decodificado_.store(true, std::memory_order_release);
    return resposta;
}

// Until a reply has been decoded, a new attempt follows 5 s later, started on the game thread.
void Tempo::NovaTentativaSemResposta() {
    liberado = false;
    engine_->post([vida = vida_] {
        Tempo* tempo = *vida;
        if (tempo && !tempo->encerrado_) tempo->startRoutine(tempo->Verificar(5), "Verificar");
    });
}
