// The player is told while the game cannot be saved: one short line on the
// board from a failed save until the next one that works.
#include <string>

#include "core/game_controller.h"
#include "core/scene_access.h"
#include "platform/i18n/translate.h"

// A store that could not be read at start-up and now could holds the
// player's real money and best score: the displays, which later saves and
// the game over read, show them from now on.
void GameControllerClassicMode::MostrarAvisoSalvar() {
    if (engine().prefs().takeRecovery()) {
        jogo::escreverTexto(dinheiroTela, std::to_string(engine().prefs().getInt("Dinheiro")));
        jogo::escreverTexto(melhorPontuacaoTela, std::to_string(engine().prefs().getInt("MelhorPontuacao")));
    }
    const bool falhando = engine().prefs().saveFailing();
    const std::string aviso = falhando ? plat::tr("progress could not be saved") : "";
    if (jogo::texto(avisoSalvarTela) != aviso) jogo::escreverTexto(avisoSalvarTela, aviso);
}
