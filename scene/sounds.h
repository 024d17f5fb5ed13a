#pragma once
// The game's sound clips, synthesized on a worker thread so that the first
// frame does not wait for them.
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

// Shared by every scene load: the clips, each silent until its samples
// are made (ready()).
const Sons& sons();
// Starts making the samples, on a worker where there are threads; at once,
// and only once. The window starts them after its first frame, so that
// they do not compete with it.
void comecarSons();
// Starts them if need be and waits until every clip is made (runs that
// must repeat exactly, tests).
void esperarSons();

}  // namespace conteudo
