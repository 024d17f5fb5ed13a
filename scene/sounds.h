#pragma once
// The game's sound clips, synthesized on a worker thread at start-up so that
// the first frame does not wait for them.
#include <vector>

#include "platform/audio/audio.h"

namespace conteudo {

struct Sons {
    plat::AudioClipRef clique, clique1, recompensa, erro, fimDeJogo, fimDeJogoMelhor;
    plat::AudioClipRef novaPeca, botaoRecompensa;
    std::vector<plat::AudioClipRef> colisao;  // four impacts
    std::vector<plat::AudioClipRef> grave;    // indexed by combo; entries 1 and 2 also random picks
    std::vector<plat::AudioClipRef> juncao;   // indexed by combo, rising
};

// Shared by every scene load. The first call starts the synthesis and
// returns at once: a clip reads ready() once its samples are made.
const Sons& sons();
// Waits until every clip is made (runs that must repeat exactly, tests).
void esperarSons();

}  // namespace conteudo
