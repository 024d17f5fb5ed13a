#pragma once
// The saved game as text: nine header fields each ended by '/', then one
// entry per field piece, "&value|x|y|z". Pure: no scene, no store.
//
// What a saved game may hold, the one rule the writer and the reader share:
// - figures (score, best score, money, price, reward count) lie in
//   0..kTetoFiguras; the game adds money, scores and counts with
//   somaSaturada, so play never leaves that range;
// - the value limit lies in 2..5, the deleted waiting value in
//   0..table size, piece values in 1..table size;
// - a piece lies inside pecaNoCampo's box, and at most kMaximoPecasSalvas.
// The writer leaves out pieces outside the box (they are falling out anyway)
// and holds the figures to their ranges, so it only writes what the reader
// takes. The reader rejects a bad header and drops a bad piece entry.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jogo {

// Keeps 10 x score and money sums inside 32 bits.
constexpr int kTetoFiguras = 100'000'000;

// a + b held to 0..kTetoFiguras: every sum of money, score or a count.
int somaSaturada(int64_t a, int64_t b);

struct PecaSalva {
    int valor = 0;
    float x = 0, y = 0, z = 0;
};

// Far outside the field: nothing still in it can be there.
bool pecaNoCampo(float x, float y, float z);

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

// The text of `jogo` held to the rule above; `tamanhoTabela` bounds the values.
std::string escrever(const JogoSalvo& jogo, int tamanhoTabela);

struct LeituraJogoSalvo {
    std::optional<JogoSalvo> jogo;
    std::string motivo;                   // why the text was rejected; empty when read
    std::vector<std::string> descartadas;  // why each dropped piece entry was dropped
};

// Accepts only texts of the writer's shape with values play can reach; a
// piece entry that breaks the rule is dropped, the rest of the game kept.
LeituraJogoSalvo lerJogoSalvo(std::string_view texto, int tamanhoTabela);

}  // namespace jogo
