// The player is told while the game cannot be saved: one short line on the
// board from a failed save until the next one that works.
#include "core/cena.h"
#include "core/game_controller.h"
#include "platform/i18n/translate.h"

void GameControllerClassicMode::MostrarAvisoSalvar() {
    const bool falhando = jogo::prefs().saveFailing();
    const std::string aviso = falhando ? plat::tr("progress could not be saved") : "";
    if (jogo::texto(avisoSalvarTela) != aviso) jogo::escreverTexto(avisoSalvarTela, aviso);
}
