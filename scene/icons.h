#pragma once
// The game's button icons, as flat parts for the engine's sprite table.
#include <map>
#include <string>
#include <vector>

#include "platform/render/sprites.h"

namespace conteudo {

// By name: "pause", "play", "reset", "sound", "vibrate", "share", "delete",
// "star", "more", "continue", "close", "gift".
const std::map<std::string, std::vector<plat::IconPart>>& icones();

}  // namespace conteudo
