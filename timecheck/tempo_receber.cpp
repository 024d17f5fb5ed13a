// The receiving side of Tempo: runs on its own worker thread, which the
// component joins before it goes away.
#include <exception>

#include "platform/engine.h"
#include "platform/local_time.h"
#include "platform/log.h"
#include "timecheck/horario.h"
#include "timecheck/tempo.h"

std::string Tempo::DataAgora() const { return decodificado_.load(std::memory_order_acquire) ? dataAgora : std::string(); }

void Tempo::IniciarRecepcao() {
    // The previous receiver posted the retry that led here as its last act.
    if (receptor_.joinable()) receptor_.join();
    try {
        receptor_ = std::thread(&Tempo::Receber, this, socket, ipAdress);
    } catch (const std::exception& e) {
        plat::logLine(std::string("Tempo: ") + e.what());
        NovaTentativaSemResposta();
    }
}

void Tempo::Receber(std::shared_ptr<plat::UdpSocket> socketAtual, plat::SocketAddress servidor) {
    const plat::ReceiveOutcome recebido = socketAtual->receive(ntpData, tempoLimiteRecepcaoMs);
    if (ReceiveCallback(recebido)) Decodificar(recebido, servidor);
    if (!decodificado_ && recebido.status != plat::NetStatus::Closed) NovaTentativaSemResposta();
}

bool Tempo::ReceiveCallback(const plat::ReceiveOutcome& recebido) {
    if (recebido.ok()) return true;
    if (recebido.status == plat::NetStatus::Error) plat::logLine("Tempo: receive failed: " + recebido.error);
    if (recebido.status == plat::NetStatus::TimedOut)
        plat::logLine("Tempo: no reply within " + std::to_string(tempoLimiteRecepcaoMs) + " ms");
    liberado = false;
    return false;
}

void Tempo::Decodificar(const plat::ReceiveOutcome& recebido, const plat::SocketAddress& servidor) {
    const RespostaNtp resposta =
        recebido.from == servidor
            ? DecodificarResposta(std::span<const uint8_t>(ntpData).first(recebido.bytes), nonce_)
            : RespostaNtp{false, 0, "reply from " + recebido.from.toString() + ", not from the server"};
    if (!resposta.valida) {
        plat::logLine("Tempo: " + resposta.motivo);
        liberado = false;
        return;
    }
    const plat::LocalDateTime local = plat::toLocalTime(resposta.msUnix);
    dataAgora = FormatarDataAgora(local);
    liberado = LiberadoNoHorario(local);
    decodificado_.store(true, std::memory_order_release);
}

// Until a reply has been decoded, a new attempt follows 5 s later, started on the game thread.
void Tempo::NovaTentativaSemResposta() {
    liberado = false;
    engine_->post([vida = vida_] {
        Tempo* tempo = *vida;
        if (tempo && !tempo->encerrado_) tempo->startRoutine(tempo->Verificar(5), "Verificar");
    });
}
