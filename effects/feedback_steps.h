#pragma once
// Feedback that deletions, falls and merges share: explosions coloured for a
// value, and sounds picked from the scene's clip lists.
#include <string_view>
#include <vector>

#include "core/game_controller.h"
#include "core/scene_access.h"

namespace jogo {

// The colour of value v (entry v - 1); white, after a log line, when the
// table has no such entry.
plat::Color32 corDoValor(const GameControllerClassicMode& gc, int valor);

// Particles start between the colour and the colour a quarter of the way to white.
void corInicialExplosao(ObjRef efeito, plat::Color32 cor);

// Clones `modelo` at `lugar` with `rotacao`, starts its particles in the
// colours of `valor` and removes it after `vida` seconds.
ObjRef explodir(GameControllerClassicMode& gc, ObjRef modelo, plat::Vec3 lugar, float rotacao, int valor,
                float vida);

// Plays entry i of a clip list (the nearest entry, after a log line, when
// the list is shorter).
void tocarDaLista(GameControllerClassicMode& gc, const std::vector<plat::AudioClipRef>& lista, int i, float vol,
                  std::string_view nomeLista);

// The pair of sounds of a deletion or a fall: a merge and a low sound, both
// of a random pick 1 or 2.
void tocarJuncaoEGrave(GameControllerClassicMode& gc, int r);

}  // namespace jogo
