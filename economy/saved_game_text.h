#pragma once
// The saved game as text: nine header fields each ended by '/', then one
// entry per field piece, "&value|x|y|z". Pure: no scene, no store.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jogo {

struct PecaSalva {
    int valor = 0;
    float x = 0, y = 0, z = 0;
};

struct JogoSalvo {
    bool continuou = false;
    int vezesBotaoRecompensaApareceu = 0;
    int numeroMaisBaixo = 2;
    int pontuacao = 0;
    int melhorPontuacao = 0;  // the displays as they were shown
    int dinheiro = 0;
    int valorDeletar = 0;
    int ultimoNovoLosango = 0;
    int novoLosango = 0;      // value of the waiting piece
    std::vector<PecaSalva> pecas;  // in the field's child order
};

// At most this many pieces fit in the field.
constexpr int kMaximoPecasSalvas = 18;

std::string escrever(const JogoSalvo& jogo);

struct LeituraJogoSalvo {
    std::optional<JogoSalvo> jogo;
    std::string motivo;  // why the text was rejected; empty when read
};

// Accepts only texts of the writer's shape with values play can reach:
// piece values from 1 to `tamanhoTabela`, coordinates inside the field.
LeituraJogoSalvo lerJogoSalvo(std::string_view texto, int tamanhoTabela);

}  // namespace jogo
