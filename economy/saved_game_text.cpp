/*
 * Turns a saved game into one line of text and back. Writing joins the header numbers with '/' and
 * appends the pieces; reading splits on '/', then '&', then '|', and checks each part against its
 * range. The result is either a whole game or a reason for rejection, never a half-read game.
 * Header fields are known only by position, so the writer's list, the range table and the
 * initialiser in lerJogoSalvo must keep the same order.
 */
#include "economy/saved_game_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace jogo {

namespace {

constexpr int kCamposCabecalho = 9;
// Keeps 10 x score and money sums inside 32 bits.
constexpr int kMaiorInteiro = 100'000'000;
// The limit of new values starts at 2 and merges raise it to at most 5.
constexpr int kMenorLimite = 2, kMaiorLimite = 5;
// Far outside the field: nothing that stood in it can be there.
constexpr float kMaiorX = 4.f, kMenorY = -8.f, kMaiorY = 6.f, kMaiorZ = 100.f;

void anexarReal(std::string& t, float v) {
    // Shortest text that reads back to the same float; no '/', '&' or '|'.
    char buf[32];
    auto [fim, ec] = std::to_chars(buf, buf + sizeof buf, v);
    // A failed conversion appends the empty range from buf to buf, that is, nothing.
    t.append(buf, ec == std::errc() ? fim : buf);
}

std::vector<std::string_view> dividir(std::string_view t, char sep) {
    std::vector<std::string_view> partes;
    size_t inicio = 0;
    // Runs one step past the end so that the last part is pushed too: "a/b" gives "a" and "b",
    // "a/" gives "a" and "", and an empty text gives one empty part.
    for (size_t i = 0; i <= t.size(); ++i) {
        if (i == t.size() || t[i] == sep) {
            partes.push_back(t.substr(inicio, i - inicio));
            inicio = i + 1;
        }
    }
    return partes;
}

// Only what the writer produces: no sign for positives, no leading zeros.
std::optional<int> inteiro(std::string_view s) {
    int v = 0;
    auto [fim, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || fim != s.data() + s.size()) return std::nullopt;
    // Writing the number back catches forms that from_chars accepts but escrever never produces,
    // such as "007" or "-0".
    if (std::to_string(v) != s) return std::nullopt;
    return v;
}

std::optional<float> real(std::string_view s) {
    float v = 0;
    auto [fim, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also reads "inf" and "nan", which would otherwise get through as coordinates.
    if (s.empty() || ec != std::errc() || fim != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

struct Faixa {
    const char* nome;
    int menor, maior;
};

LeituraJogoSalvo rejeitar(std::string motivo) { return {std::nullopt, std::move(motivo)}; }

// Returns the reason for a rejection; nullopt means success, with v filled. The caller must have
// checked that campos holds at least the nine header fields, since they are indexed directly.
std::optional<std::string> lerCabecalho(const std::vector<std::string_view>& campos, int tamanhoTabela,
                                        std::array<int, kCamposCabecalho>& v) {
    // Both ends of a range are allowed. The deleted waiting value may be 0, while the waiting
    // piece needs a value from 1 up.
    const Faixa faixas[kCamposCabecalho] = {
        {"continue flag", 0, 1},         {"reward button count", 0, kMaiorInteiro},
        {"value limit", kMenorLimite, kMaiorLimite}, {"score", 0, kMaiorInteiro},
        {"best score", 0, kMaiorInteiro}, {"money", 0, kMaiorInteiro},
        {"price", 0, kMaiorInteiro},     {"deleted waiting value", 0, tamanhoTabela},
        {"waiting piece value", 1, tamanhoTabela},
    };
    for (int i = 0; i < kCamposCabecalho; ++i) {
        const auto n = inteiro(campos[size_t(i)]);
        const Faixa& f = faixas[i];
        if (!n) return "field " + std::to_string(i) + " (" + f.nome + ") is not a decimal integer";
        if (*n < f.menor || *n > f.maior)
            return "field " + std::to_string(i) + " (" + f.nome + ") " + std::to_string(*n) + " is outside " +
                   std::to_string(f.menor) + ".." + std::to_string(f.maior);
        v[size_t(i)] = *n;
    }
    return std::nullopt;
}

std::optional<std::string> lerPeca(std::string_view entrada, int tamanhoTabela, PecaSalva& p) {
    const auto itens = dividir(entrada, '|');
    if (itens.size() != 4) return "a piece entry has " + std::to_string(itens.size()) + " items instead of 4";
    const auto valor = inteiro(itens[0]);
    if (!valor || *valor < 1 || *valor > tamanhoTabela) return "a piece value is not one of 1.." + std::to_string(tamanhoTabela);
    const auto x = real(itens[1]), y = real(itens[2]), z = real(itens[3]);
    if (!x || !y || !z) return "a piece coordinate is not a finite number";
    if (std::fabs(*x) > kMaiorX || *y < kMenorY || *y > kMaiorY || std::fabs(*z) > kMaiorZ)
        return "a piece lies far outside the field";
    p = {*valor, *x, *y, *z};
    // p is written only once every check has passed.
    return std::nullopt;
}

}  // namespace

std::string escrever(const JogoSalvo& j) {
    std::string t = j.continuou ? "1" : "0";
    for (int v : {j.vezesBotaoRecompensaApareceu, j.numeroMaisBaixo, j.pontuacao, j.melhorPontuacao, j.dinheiro,
                  j.valorDeletar, j.ultimoNovoLosango, j.novoLosango}) {
        t += '/';
        t += std::to_string(v);
    }
    // Ends the ninth field even when there are no pieces, so the reader always finds ten parts,
    // the last one possibly empty.
    t += '/';
    for (const PecaSalva& p : j.pecas) {
        // The separator comes before each piece: value 3 at (1, -2, 0) becomes "&3|1|-2|0".
        t += '&';
        t += std::to_string(p.valor);
        for (float c : {p.x, p.y, p.z}) {
            t += '|';
            anexarReal(t, c);
        }
    }
    return t;
}

LeituraJogoSalvo lerJogoSalvo(std::string_view texto, int tamanhoTabela) {
    const auto campos = dividir(texto, '/');
    // Must come before lerCabecalho, which relies on this count.
    if (campos.size() != kCamposCabecalho + 1)
        return rejeitar("the text has " + std::to_string(campos.size()) + " fields instead of 10");
    std::array<int, kCamposCabecalho> v{};
    if (auto erro = lerCabecalho(campos, tamanhoTabela, v)) return rejeitar(*erro);

    JogoSalvo j{v[0] == 1, v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], {}};
    for (std::string_view entrada : dividir(campos[kCamposCabecalho], '&')) {
        if (entrada.empty()) continue;  // the part before the first '&'
        // Tested before the piece is added, so 18 pieces are accepted and a 19th rejects the whole
        // text.
        if (int(j.pecas.size()) == kMaximoPecasSalvas)
            return rejeitar("the text holds more than " + std::to_string(kMaximoPecasSalvas) + " pieces");
        PecaSalva p;
        if (auto erro = lerPeca(entrada, tamanhoTabela, p)) return rejeitar(*erro);
        j.pecas.push_back(p);
    }
    return {std::move(j), {}};
}

}  // namespace jogo
