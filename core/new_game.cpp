#include <string>

#include "core/game_controller.h"
#include "core/scene_access.h"
#include "save/saved_game_text.h"

using GC = GameControllerClassicMode;

namespace {
// The board's entry animation runs this long before the first piece comes.
constexpr float kEsperaPrimeiraPeca = 1.3f;
}  // namespace

void GC::PrepararNovoJogo() {
    plat::Preferences& p = engine().prefs();
    jogo::escreverTexto(dinheiroTela, std::to_string(p.getInt("Dinheiro")));
    jogo::escreverTexto(melhorPontuacaoTela, std::to_string(p.getInt("MelhorPontuacao")));
    EstadoAtual = Estado::PreparandoTabuleiro;

    float espera = kEsperaPrimeiraPeca;
    if (p.getInt("Reiniciando") >= 1) {
        // After a restart the board is already on screen: skip its entry.
        if (plat::Animator* a = jogo::animador(losangos)) a->play("Losangos_In", 0, 1);
        p.setInt("Reiniciando", 0);
        p.saveInBackground();
        espera = 0;
    }
    startRoutine(Iniciar(espera), "Iniciar");
    p.setInt("PartidasJogadas", jogo::somaSaturada(p.getInt("PartidasJogadas"), 1));
}

GC::Routine GC::Iniciar(float tempo) {
    co_await plat::WaitForSeconds{tempo};
    GerarNovoLosango();
    EstadoAtual = Estado::Jogando;
}
