/*
 * Converts a JogoSalvo to text and back under one set of limits. escrever clamps the header
 * figures into the ranges from faixas and skips pieces that fail pecaValida; lerJogoSalvo splits
 * the text, then checks the header against the same ranges and the pieces with the same test. A
 * header fault rejects the whole text, whereas a piece fault costs only that entry. Nothing is
 * kept between calls, so the result depends on the arguments alone.
 */
#include "save/saved_game_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace jogo {

namespace {

constexpr int kCamposCabecalho = 9;
// The limit of new values starts at 2 and merges raise it to at most 5.
constexpr int kMenorLimite = 2, kMaiorLimite = 5;
constexpr float kMaiorX = 4.f, kMenorY = -8.f, kMaiorY = 6.f, kMaiorZ = 100.f;

struct Faixa {
    const char* nome;
    int menor, maior;
};

using Faixas = std::array<Faixa, kCamposCabecalho>;

// The header's ranges, in field order.
Faixas faixas(int tamanhoTabela) {
    // The position is the field number: cabecalho must list its values in this order, and
    // lerJogoSalvo fills JogoSalvo by the same indices.
    return {{{"continue flag", 0, 1},
             {"reward button count", 0, kTetoFiguras},
             {"value limit", kMenorLimite, kMaiorLimite},
             {"score", 0, kTetoFiguras},
             {"best score", 0, kTetoFiguras},
             {"money", 0, kTetoFiguras},
             {"price", 0, kTetoFiguras},
             {"deleted waiting value", 0, tamanhoTabela},
             {"waiting piece value", 1, tamanhoTabela}}};
}

std::array<int, kCamposCabecalho> cabecalho(const JogoSalvo& j) {
    return {j.continuou ? 1 : 0, j.vezesBotaoRecompensaApareceu, j.numeroMaisBaixo, j.pontuacao, j.melhorPontuacao,
            j.dinheiro, j.valorDeletar, j.ultimoNovoLosango, j.novoLosango};
}

bool pecaValida(const PecaSalva& p, int tamanhoTabela) {
    return p.valor >= 1 && p.valor <= tamanhoTabela && pecaNoCampo(p.x, p.y, p.z);
}

void anexarReal(std::string& t, float v) {
    // Shortest text that reads back to the same float; no '/', '&' or '|'.
    char buf[32];
    auto [fim, ec] = std::to_chars(buf, buf + sizeof buf, v);
    // A failed conversion appends nothing, since the end then falls back to the start of buf.
    t.append(buf, ec == std::errc() ? fim : buf);
}

// Keeps empty parts, so n separators give n + 1 parts: "a/b/" yields "a", "b" and an empty one.
// The views point into the caller's characters and are valid only as long as those are.
std::vector<std::string_view> dividir(std::string_view t, char sep) {
    std::vector<std::string_view> partes;
    size_t inicio = 0;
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
    // Writing the number again catches what from_chars lets through: "007" parses as 7, whose text
    // is "7", and "-0" parses as 0.
    if (std::to_string(v) != s) return std::nullopt;
    return v;
}

std::optional<float> real(std::string_view s) {
    float v = 0;
    auto [fim, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also accepts "inf" and "nan", hence the finite test; the end check refuses
    // trailing characters, as in "1.5x".
    if (s.empty() || ec != std::errc() || fim != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

LeituraJogoSalvo rejeitar(std::string motivo) { return {std::nullopt, std::move(motivo), {}}; }

std::optional<std::string> lerCabecalho(const std::vector<std::string_view>& campos, int tamanhoTabela,
                                        std::array<int, kCamposCabecalho>& v) {
    const Faixas f = faixas(tamanhoTabela);
    // Indexes campos without a bounds check: lerJogoSalvo has already made sure of ten parts.
    for (size_t i = 0; i < f.size(); ++i) {
        const auto n = inteiro(campos[i]);
        const std::string campo = "field " + std::to_string(i) + " (" + f[i].nome + ") ";
        if (!n) return campo + "is not a decimal integer";
        if (*n < f[i].menor || *n > f[i].maior)
            return campo + std::to_string(*n) + " is outside " + std::to_string(f[i].menor) + ".." +
                   std::to_string(f[i].maior);
        v[i] = *n;
    }
    return std::nullopt;
}

std::optional<std::string> lerPeca(std::string_view entrada, int tamanhoTabela, PecaSalva& p) {
    const auto itens = dividir(entrada, '|');
    if (itens.size() != 4) return "it has " + std::to_string(itens.size()) + " items instead of 4";
    const auto valor = inteiro(itens[0]);
    if (!valor || *valor < 1 || *valor > tamanhoTabela) return "its value is not one of 1.." + std::to_string(tamanhoTabela);
    const auto x = real(itens[1]), y = real(itens[2]), z = real(itens[3]);
    if (!x || !y || !z) return "a coordinate is not a finite number";
    p = {*valor, *x, *y, *z};
    if (!pecaValida(p, tamanhoTabela)) return "it lies far outside the field";
    return std::nullopt;
}

}  // namespace

// The sum is made in 64 bits and clamped before the cast, so the result fits an int: 99,999,990 +
// 50 gives 100,000,000, and 10 + -30 gives 0.
int somaSaturada(int64_t a, int64_t b) { return int(std::clamp<int64_t>(a + b, 0, kTetoFiguras)); }

bool pecaNoCampo(float x, float y, float z) {
    // A NaN coordinate fails its comparison and so counts as outside.
    return std::fabs(x) <= kMaiorX && y >= kMenorY && y <= kMaiorY && std::fabs(z) <= kMaiorZ;
}

std::string escrever(const JogoSalvo& j, int tamanhoTabela) {
    const Faixas f = faixas(tamanhoTabela);
    const auto v = cabecalho(j);
    std::string t;
    for (size_t i = 0; i < f.size(); ++i) {
        // std::clamp needs its low bound not to exceed the high one. With an empty table the
        // waiting piece's range would be 1..0; the max turns it into 1..1.
        t += std::to_string(std::clamp(v[i], f[i].menor, std::max(f[i].menor, f[i].maior)));
        t += '/';
    }
    int escritas = 0;
    for (const PecaSalva& p : j.pecas) {
        // Only pieces actually written count towards the limit; once it is reached, the later ones
        // in child order are left out.
        if (escritas == kMaximoPecasSalvas || !pecaValida(p, tamanhoTabela)) continue;
        ++escritas;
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
    // Nine fields each ended by '/' leave a tenth part, which holds the pieces.
    if (campos.size() != kCamposCabecalho + 1)
        return rejeitar("the text has " + std::to_string(campos.size()) + " fields instead of 10");
    std::array<int, kCamposCabecalho> v{};
    if (auto erro = lerCabecalho(campos, tamanhoTabela, v)) return rejeitar(*erro);

    LeituraJogoSalvo r{JogoSalvo{v[0] == 1, v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], {}}, {}, {}};
    std::vector<PecaSalva>& pecas = r.jogo->pecas;
    int n = 0;
    for (std::string_view entrada : dividir(campos[kCamposCabecalho], '&')) {
        if (entrada.empty()) continue;  // the part before the first '&'
        ++n;
        PecaSalva p;
        std::optional<std::string> erro = lerPeca(entrada, tamanhoTabela, p);
        // Tested after the entry itself, so a broken entry takes up no place and keeps its own
        // reason.
        if (!erro && int(pecas.size()) == kMaximoPecasSalvas)
            erro = "the field already holds " + std::to_string(kMaximoPecasSalvas) + " pieces";
        if (erro) r.descartadas.push_back("piece entry " + std::to_string(n) + " dropped: " + *erro);
        else pecas.push_back(p);
    }
    return r;
}

}  // namespace jogo
