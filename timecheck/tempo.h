#pragma once
// On the object "relogio": asks a time server for the time once per scene
// (retrying until it gets an answer) and publishes one flag, `liberado`,
// which allows the banner, the reward offer and the continue.
//
// The game thread never waits on the network: the lookup and connect, and
// the send, run on short-lived workers whose results a routine waits on;
// the reply is awaited by a receive worker, which hands any retry back to
// the game thread through Engine::post. Each of them is a real operation to
// the engine (Engine::beginRealIo): a headless clock keeps step with it,
// and its end wakes a window asleep, which never looks in on them.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "platform/net/background_call.h"
#include "platform/net/udp_socket.h"
#include "platform/routine/routine.h"
#include "platform/scene/behaviour.h"
#include "timecheck/resposta_ntp.h"
#include "timecheck/servidor_ntp.h"

namespace plat {
class Engine;
}

class Tempo : public plat::BehaviourOf<Tempo> {
public:
    Tempo() = default;
    Tempo(const Tempo& o);  // a clone takes the settings, never a socket or a worker
    ~Tempo() override;      // closes the socket; returns without waiting for the network

    void start() override;
    void onQuit() override;

    plat::Routine Verificar(float delay);
    bool Liberado() const { return liberado; }
    // The last time received, "dd-MM-yyyy HH:mm\n<weekday>"; empty until a reply was decoded.
    std::string DataAgora() const;
    static uint32_t ArrumarPosicoesBytes(uint64_t x);

    // Settings.
    std::string ntpServer;  // "HOST[:PORT]"; empty means the default public server
    int tempoLimiteConexaoMs = 5000;
    int tempoLimiteEnvioMs = 10000;
    int tempoLimiteRecepcaoMs = 10000;

    PacoteNtp ntpData{};
    std::atomic<bool> liberado{false};
    plat::SocketAddress ipAdress;
    std::shared_ptr<plat::UdpSocket> socket;

private:
    struct Conexao {
        std::string erro;
        plat::SocketAddress endereco;
        std::shared_ptr<plat::UdpSocket> socket;
        plat::NetOutcome resultado{plat::NetStatus::Closed, {}};
    };
    static Conexao Conectar(const ServidorNtp& servidor, int limiteMs);

    std::shared_ptr<plat::Pending<Conexao>> IsConnected();
    std::shared_ptr<plat::Pending<plat::NetOutcome>> Enviar();
    void IniciarRecepcao();
    void Receber(std::shared_ptr<plat::UdpSocket> socketAtual, plat::SocketAddress servidor,
                 plat::RealIo::Operation espera);
    // Decides `liberado` when the datagram is the server's valid reply; says why not otherwise.
    RespostaNtp Decodificar(const plat::ReceiveOutcome& recebido, const plat::SocketAddress& servidor);
    void NovaTentativaSemResposta();

    // Completion of each operation: an error is logged and clears `liberado`.
    bool ConnectCallback(Conexao& conexao);
    bool SendCallback(const plat::NetOutcome& envio);
    bool ReceiveCallback(const plat::ReceiveOutcome& recebido);

    void FecharSocket();

    ServidorNtp servidor_;
    std::string dataAgora;  // written only by the receive worker, published by decodificado_
    std::atomic<bool> decodificado_{false};
    std::atomic<bool> encerrado_{false};  // quit or destroyed: no more attempts
    uint64_t nonce_ = 0;
    std::thread receptor_;
    plat::Engine* engine_ = nullptr;
    // Game thread only: lets a retry posted by the worker find out whether this component still exists.
    std::shared_ptr<Tempo*> vida_ = std::make_shared<Tempo*>(this);
};
