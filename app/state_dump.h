#pragma once
// The game's state as JSON, for --state-out: "estado", "pontuacao",
// "displays", "novoLosango", "pecas", "prefs" and "liberado".
#include <cstdint>
#include <string>

#include "platform/engine.h"

namespace app {

std::string stateJson(plat::Engine& engine);
// A digest of the same state, for checking that a replay keeps to its record.
uint64_t stateHash(plat::Engine& engine);
// Writes stateJson to `path`; false (with a log line) when it cannot.
bool writeState(plat::Engine& engine, const std::string& path);

}  // namespace app
