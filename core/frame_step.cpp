/*
 * Advances the controller by one frame: the timers first, then the effects that run in every
 * state, then the step belonging to the current state.
 */
#include "core/game_controller.h"
#include "core/scene_access.h"

void GameControllerClassicMode::update() {
    const float passo = engine().time().deltaTime;
    tempoPecasParadas += passo;
    tempoUltimaColisao += passo;

    // A shake may turn Jogando into Caindo; the dispatch below already sees it.
    Shake();
    VoltarCores();
    MostrarAvisoSalvar();

    switch (EstadoAtual) {
    case Estado::Reiniciando:
        PassoReiniciando();
        break;
    case Estado::Caindo:
    case Estado::Jogando:
        ChecarSePecasParadas();
        PrintPontuacao();
        break;
    case Estado::UnindoCombinacoes:
        PassoUnirCombinacoes();
        break;
    case Estado::FimDeJogo:
        PassoFimDeJogo();
        break;
    case Estado::CarregandoPropaganda:
        PassoCarregandoPropaganda();
        break;
    // No step here: these states end from elsewhere, as when the Iniciar routine turns
    // PreparandoTabuleiro into Jogando.
    case Estado::PreparandoTabuleiro:
    case Estado::Pausado:
    case Estado::Reiniciado:
        break;
    }
    // Comes after the dispatch, so it sees any state change the step has just made.
    MostrarPreviaPouso();
}
