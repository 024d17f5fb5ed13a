#include "core/game_controller.h"

// A share waits for the player to come back from the share sheet.
void GameControllerClassicMode::onFocus(bool focusStatus) { emFoco = focusStatus; }
