#pragma once
// The game's sound clips, synthesized at start-up.
#include <vector>

#include "platform/audio/audio.h"

namespace cena {

struct Sons {
    plat::AudioClipRef clique, clique1, recompensa, erro, fimDeJogo, fimDeJogoMelhor;
    plat::AudioClipRef novaPeca, botaoRecompensa;
    std::vector<plat::AudioClipRef> colisao;  // four impacts
    std::vector<plat::AudioClipRef> grave;    // indexed by combo; entries 1 and 2 also random picks
    std::vector<plat::AudioClipRef> juncao;   // indexed by combo, rising
};

// Built once per process and shared by every scene load.
const Sons& sons();

}  // namespace cena
