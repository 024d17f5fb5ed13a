/*
 * Runs a time check as a routine on the game thread: wait, connect, send, then hand over to the
 * receive thread. The blocking calls run on workers that capture what they need, and their results
 * come back as pending values, which the callbacks turn into member state or a cleared flag. A
 * failed connect starts a new routine, and encerrado_ is tested after each wait so that quitting
 * ends the chain.
 */
#include "timecheck/tempo.h"

#include <exception>

#include "platform/engine.h"
#include "platform/log.h"

// Members missing from this list take their default initialisers, so a clone starts with liberado
// false and a vida_ cell pointing to the clone. A new setting must be added here to reach clones.
Tempo::Tempo(const Tempo& o)
    : plat::BehaviourOf<Tempo>(o),
      ntpServer(o.ntpServer),
      tempoLimiteConexaoMs(o.tempoLimiteConexaoMs),
      tempoLimiteEnvioMs(o.tempoLimiteEnvioMs),
      tempoLimiteRecepcaoMs(o.tempoLimiteRecepcaoMs) {}

Tempo::~Tempo() {
    // The flag goes up before the socket closes, so a retry already posted starts nothing. vida_
    // is cleared after the join because the receiver may still copy it.
    encerrado_ = true;
    FecharSocket();
    // Closing woke the receiver, so this join is immediate.
    if (receptor_.joinable()) receptor_.join();
    *vida_ = nullptr;
}

void Tempo::start() {
    engine_ = &engine();
    if (!engine_->device().sendsUdp()) {
        // No time server can answer, so the offers stay off, as when none does.
        plat::logLine("Tempo: this platform cannot send UDP; there is no time check and offers stay off");
        liberado = false;
        return;
    }
    servidor_ = LerServidorNtp(ntpServer);
    startRoutine(Verificar(0), "Verificar");
}

void Tempo::onQuit() {
    encerrado_ = true;
    FecharSocket();
}

void Tempo::FecharSocket() {
    // Workers may hold their own shared_ptr to this socket, so reset() alone would not close it
    // under them.
    if (socket) socket->close();
    socket.reset();
}

plat::Routine Tempo::Verificar(float delay) {
    co_await plat::WaitForSeconds{delay};
    if (encerrado_) co_return;
    // Named waits with trivially copyable conditions: GCC 12 can destroy a
    // co_await temporary twice, which a captured shared_ptr does not survive.
    auto conexao = IsConnected();
    plat::WaitUntil conectou{[c = conexao.get()] { return c->ready(); }};
    co_await conectou;
    if (encerrado_) co_return;
    if (!ConnectCallback(conexao->value())) {
        liberado = false;
        startRoutine(Verificar(4), "Verificar");
        co_return;
    }
    auto envio = Enviar();
    plat::WaitUntil enviou{[e = envio.get()] { return e->ready(); }};
    co_await enviou;
    if (encerrado_) co_return;
    if (SendCallback(envio->value())) IniciarRecepcao();
}

std::shared_ptr<plat::Pending<Tempo::Conexao>> Tempo::IsConnected() {
    // A socket still connected is the one whose reply never came: drop it, this attempt fails.
    if (socket && socket->connected()) {
        // The empty Conexao has status Closed and no error text, so nothing is logged and
        // Verificar retries. After an unanswered request the gaps add up: 5 s before this attempt,
        // then 4 s before the one that reconnects.
        FecharSocket();
        return plat::readyResult(Conexao{});
    }
    try {
        return plat::runInBackground<Conexao>(
            [servidor = servidor_, limite = tempoLimiteConexaoMs] { return Conectar(servidor, limite); },
            engine_->beginRealIo());
    } catch (const std::exception& e) {
        return plat::readyResult(Conexao{e.what(), {}, nullptr, {plat::NetStatus::Error, e.what()}});
    }
}

// Runs on a worker and owns everything it touches.
Tempo::Conexao Tempo::Conectar(const ServidorNtp& servidor, int limiteMs) {
    // resultado starts as Closed, so a return before connect() does not pass for a connection.
    Conexao conexao;
    plat::HostLookup busca = plat::lookUpHost(servidor.host, servidor.porta);
    if (!busca.error.empty()) {
        conexao.erro = busca.error;
        return conexao;
    }
    conexao.endereco = busca.addresses.front();
    conexao.socket = plat::UdpSocket::open(conexao.endereco.family(), conexao.erro);
    if (!conexao.socket) return conexao;
    conexao.resultado = conexao.socket->connect(conexao.endereco, limiteMs);
    if (conexao.resultado.status == plat::NetStatus::Error) conexao.erro = "connect: " + conexao.resultado.error;
    if (conexao.resultado.status == plat::NetStatus::TimedOut) conexao.erro = "connect timed out";
    return conexao;
}

bool Tempo::ConnectCallback(Conexao& conexao) {
    if (conexao.socket) {
        // The receiver compares each reply's sender with this address.
        ipAdress = conexao.endereco;
        socket = std::move(conexao.socket);
    }
    if (conexao.resultado.ok()) return true;
    if (!conexao.erro.empty()) plat::logLine("Tempo: " + conexao.erro);
    liberado = false;
    return false;
}

std::shared_ptr<plat::Pending<plat::NetOutcome>> Tempo::Enviar() {
    try {
        // A new nonce for each request makes a late reply to an earlier one fail the decoder's
        // check.
        nonce_ = NovoNonce();
        ntpData = MontarPedido(nonce_);
        return plat::runInBackground<plat::NetOutcome>(
            [alvo = socket, pedido = ntpData, limite = tempoLimiteEnvioMs] { return alvo->send(pedido, limite); },
            engine_->beginRealIo());
    } catch (const std::exception& e) {
        return plat::readyResult(plat::NetOutcome{plat::NetStatus::Error, e.what()});
    }
}

bool Tempo::SendCallback(const plat::NetOutcome& envio) {
    if (envio.ok()) return true;
    if (envio.status == plat::NetStatus::Error) plat::logLine("Tempo: send failed: " + envio.error);
    if (envio.status == plat::NetStatus::TimedOut) plat::logLine("Tempo: send timed out");
    liberado = false;
    return false;
}
