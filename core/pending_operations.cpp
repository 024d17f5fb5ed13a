// Operations not built yet. Each is removed from here when its real
// definition lands; this file must be empty and deleted before release.
#include "core/game_controller.h"

using GC = GameControllerClassicMode;


#include "pieces/collision_checker.h"
#include "pieces/destruir_pecas_controller.h"
#include "input/touch_controller.h"
#include "core/cena.h"
