#pragma once
#include <cstdint>

// The controller's state.
enum class Estado : int32_t {
    PreparandoTabuleiro = 0,
    Reiniciando = 1,
    Caindo = 2,
    UnindoCombinacoes = 3,
    Jogando = 4,
    FimDeJogo = 5,
    Pausado = 6,
    Reiniciado = 7,
    CarregandoPropaganda = 8,
};

const char* nomeEstado(Estado e);  // "Jogando", ...; "?" for values out of range
