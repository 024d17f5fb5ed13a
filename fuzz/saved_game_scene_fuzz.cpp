// A saved game of arbitrary text restored into the real scene on real
// physics: the start-up must never crash, a text the reader refuses starts a
// new game, and a restored game is saved again as a text that reads back
// whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/game_session.h"
#include "core/game_controller.h"
#include "core/scene_access.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/device/headless_device.h"
#include "save/saved_game_text.h"
#include "scene/scene_builder.h"

namespace {

constexpr float kFrame = plat::HeadlessBackend::kFrameSeconds;

app::GameSession& session() {
    static std::unique_ptr<app::GameSession> s = [] {
        app::Options o;
        o.headless = true;
        o.ntpServer = "127.0.0.1:9";  // never answers: the game stays off the network
        return std::make_unique<app::GameSession>(
            app::SessionParts{std::make_unique<plat::HeadlessBackend>(),
                              std::make_unique<plat::HeadlessDevice>(std::string(), plat::Platform::Other), nullptr,
                              nullptr},
            o);
    }();
    return *s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    app::GameSession& s = session();
    plat::Preferences& p = s.engine().prefs();
    p.deleteAll();
    p.setFloat("SensibilidadeAcelerometro", 1);
    p.setString("JogoSalvo", std::string(reinterpret_cast<const char*>(data), size));
    s.engine().requestReload();
    for (int i = 0; i < 3; ++i) s.frame(kFrame);

    GameControllerClassicMode* gc = conteudo::controlador(s.engine().scene());
    if (!gc) std::abort();
    const int tabela = int(gc->coresLosangos.size());
    const bool aceito = jogo::lerJogoSalvo(p.getString("JogoSalvo"), tabela).jogo.has_value();
    if (!aceito) return 0;
    // A restored piece may still be moving, or fall out, in the first frames.
    const bool emJogo = gc->EstadoAtual == Estado::Jogando || gc->EstadoAtual == Estado::Caindo;
    if (!emJogo || !gc->novoLosango) std::abort();
    if (gc->pecas->childCount() > jogo::kMaximoPecasSalvas) std::abort();
    gc->SalvarJogo(true);
    const jogo::LeituraJogoSalvo relido = jogo::lerJogoSalvo(p.getString("JogoSalvo"), tabela);
    if (!p.getString("JogoSalvo").empty() && (!relido.jogo || !relido.descartadas.empty())) std::abort();
    return 0;
}
