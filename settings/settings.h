#pragma once
// Storing the pause screen's settings, for the screens that change them.
#include "core/game_controller.h"
#include "platform/prefs/preferences.h"

namespace jogo {

// Stores the frame rate slider and the tilt sensitivity. Without a frame
// rate slider the stored rate stays as it was.
void guardarAjustes(const GameControllerClassicMode& gc);

// Flips an on/off setting ("Som", "Vibrar", "PreviaPouso"); true when it is
// now on.
bool alternarChave(plat::Preferences& prefs, const char* chave);

}  // namespace jogo
