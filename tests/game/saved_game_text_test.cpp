/*
 * Pins down the text form of a saved game from both sides: escrever turns a JogoSalvo into text
 * and lerJogoSalvo turns it back or gives a reason in motivo. Faults are graded. A bad header or a
 * wrong number of fields rejects the whole text, while a bad piece entry is listed in descartadas
 * and the rest is kept. The writer is held to the reader's limits, so its own output must read
 * back with nothing dropped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "save/saved_game_text.h"

namespace {

// The highest piece value the table knows: 15 is accepted, 16 is refused by the reader and skipped
// by the writer.
constexpr int kTabela = 15;

// Header fields in the order they are written.
jogo::JogoSalvo exemplo() {
    // Values with no short decimal form must still come back bit for bit.
    return {true, 4, 5, 812, 1000, 35, 4000, 3, 5,
            {{5, -1.24f, -2.845f, -0.2f}, {4, 0.1f + 0.2f, -2.22f, 0.f}, {1, -0.f, 0.905f, 1e-7f},
             {15, 3.9999998f, 5.999f, -7.25f}}};
}

std::string pecasIguais(int n) {
    std::string t;
    for (int i = 0; i < n; ++i) t += "&1|0|-2.22|0";
    return t;
}

TEST(SavedGameText, WritesTheHeaderThenOneEntryPerPiece) {
    jogo::JogoSalvo j{false, 1, 3, 37, 120, 480, 180, 0, 2, {{1, -0.5f, -3.2f, 0}, {3, 0.5f, -3.2f, 0}}};
    EXPECT_EQ(jogo::escrever(j, kTabela), "0/1/3/37/120/480/180/0/2/&1|-0.5|-3.2|0&3|0.5|-3.2|0");

    j.pecas.clear();
    // The slash after the ninth number stays even with no pieces, since the reader needs it to
    // find the empty piece list.
    EXPECT_EQ(jogo::escrever(j, kTabela), "0/1/3/37/120/480/180/0/2/");
}

TEST(SavedGameText, RoundTripKeepsEveryFieldAndExactPositions) {
    const jogo::JogoSalvo original = exemplo();
    const std::string texto = jogo::escrever(original, kTabela);

    const jogo::LeituraJogoSalvo lido = jogo::lerJogoSalvo(texto, kTabela);
    ASSERT_TRUE(lido.jogo) << lido.motivo;
    const jogo::JogoSalvo& j = *lido.jogo;
    EXPECT_EQ(j.continuou, original.continuou);
    EXPECT_EQ(j.vezesBotaoRecompensaApareceu, original.vezesBotaoRecompensaApareceu);
    EXPECT_EQ(j.numeroMaisBaixo, original.numeroMaisBaixo);
    EXPECT_EQ(j.pontuacao, original.pontuacao);
    EXPECT_EQ(j.melhorPontuacao, original.melhorPontuacao);
    EXPECT_EQ(j.dinheiro, original.dinheiro);
    EXPECT_EQ(j.valorDeletar, original.valorDeletar);
    EXPECT_EQ(j.ultimoNovoLosango, original.ultimoNovoLosango);
    EXPECT_EQ(j.novoLosango, original.novoLosango);
    ASSERT_EQ(j.pecas.size(), original.pecas.size());
    for (size_t i = 0; i < j.pecas.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(j.pecas[i].valor, original.pecas[i].valor);
        EXPECT_EQ(j.pecas[i].x, original.pecas[i].x);
        // 0.f and -0.f compare equal, so the sign of the third piece's x is checked separately.
        EXPECT_EQ(std::signbit(j.pecas[i].x), std::signbit(original.pecas[i].x));
        EXPECT_EQ(j.pecas[i].y, original.pecas[i].y);
        EXPECT_EQ(j.pecas[i].z, original.pecas[i].z);
    }
}

TEST(SavedGameText, AcceptsAnEmptyFieldAndAFullOne) {
    const auto vazio = jogo::lerJogoSalvo("0/0/2/5/0/500/20/0/1/", kTabela);
    ASSERT_TRUE(vazio.jogo) << vazio.motivo;
    EXPECT_TRUE(vazio.jogo->pecas.empty());
    EXPECT_EQ(vazio.jogo->pontuacao, 5);

    const auto cheio = jogo::lerJogoSalvo("0/0/2/5/0/500/20/0/1/" + pecasIguais(18), kTabela);
    ASSERT_TRUE(cheio.jogo) << cheio.motivo;
    EXPECT_EQ(cheio.jogo->pecas.size(), 18u);
}

// What play can produce but the reader would refuse never reaches the text:
// figures are held to their caps, pieces outside the field and past a full
// field are left out.
TEST(SavedGameText, TheWriterOnlyWritesWhatTheReaderTakes) {
    // Header figures are clamped, not refused: the value limit 9 becomes 5, the best score -1
    // becomes 0, the last value 40 becomes 15, and the score, money and delete price come down to
    // kTetoFiguras. The 7 is within range and stays.
    jogo::JogoSalvo j{false, 7, 9, 2'000'000'000, -1, jogo::kTetoFiguras + 1, 130'000'000, 40, 2, {}};
    // Only the second of these five can be saved: the first is past the left edge, the third is
    // below the field, and values 0 and 16 are outside the table. With the twenty added next there
    // are 21 good pieces, more than a full field of 18.
    j.pecas = {{1, -4.65f, -1.f, 0}, {2, 0.62f, -2.22f, 0}, {3, 0, -9.f, 0}, {0, 0, 0, 0}, {16, 0, 0, 0}};
    for (int i = 0; i < 20; ++i) j.pecas.push_back({4, 0, 0.28f, 0});
    const std::string texto = jogo::escrever(j, kTabela);
    const std::string teto = std::to_string(jogo::kTetoFiguras);
    EXPECT_EQ(texto.substr(0, texto.find('&')), "0/7/5/" + teto + "/0/" + teto + "/" + teto + "/15/2/");

    const auto lido = jogo::lerJogoSalvo(texto, kTabela);
    ASSERT_TRUE(lido.jogo) << lido.motivo;
    // Nothing was left for the reader to drop, so the filtering was done by the writer.
    EXPECT_TRUE(lido.descartadas.empty());
    ASSERT_EQ(lido.jogo->pecas.size(), size_t(jogo::kMaximoPecasSalvas));
    EXPECT_EQ(lido.jogo->pecas[0].valor, 2);
    EXPECT_EQ(lido.jogo->pecas[1].valor, 4);
}

TEST(SavedGameText, SumsOfFiguresStayBetweenZeroAndTheCap) {
    // 2147483000 + 1000 is past the largest 32-bit int, 2147483647, so the sum has to be made in a
    // wider type before it is capped. The last case passes an addend of 20000000000, which needs
    // 64 bits by itself.
    EXPECT_EQ(jogo::somaSaturada(2'147'483'000, 1000), jogo::kTetoFiguras);
    EXPECT_EQ(jogo::somaSaturada(jogo::kTetoFiguras - 5, 3), jogo::kTetoFiguras - 2);
    EXPECT_EQ(jogo::somaSaturada(5, -10), 0);
    EXPECT_EQ(jogo::somaSaturada(0, int64_t(10) * 2'000'000'000), jogo::kTetoFiguras);
}

// In the parameterized suite caso becomes part of the test name, so there it must be unique and
// hold only letters, digits and underscores. texto is a whole save there, but a single piece entry
// in the test of dropped entries.
struct TextoQuebrado {
    const char* caso;
    std::string texto;
};

class BrokenSavedGame : public testing::TestWithParam<TextoQuebrado> {};

TEST_P(BrokenSavedGame, IsRejectedWithAReason) {
    const auto lido = jogo::lerJogoSalvo(GetParam().texto, kTabela);
    EXPECT_FALSE(lido.jogo);
    EXPECT_FALSE(lido.motivo.empty());
}

// Nine numbers and a closing slash make ten fields, the tenth being the piece list. One more slash
// makes eleven, and leaving out the last one makes nine.
const std::string kCabecalho = "0/1/3/37/120/480/180/0/2/";

// Each text departs from a valid header. 2000000000 fits an int but is over the cap, while
// 99999999999 does not fit at all. The text with a NUL is built with its length, 26, because a
// plain C string would end at the NUL and be refused merely for having too few fields.
INSTANTIATE_TEST_SUITE_P(
    Texts, BrokenSavedGame,
    testing::Values(
        TextoQuebrado{"empty", ""}, TextoQuebrado{"nine_fields", "0/1/3/37/120/480/180/0/2"},
        TextoQuebrado{"eleven_fields", kCabecalho + "/"},
        TextoQuebrado{"piece_list_with_a_slash", kCabecalho + "&1|0|0|0/&2|0|0|0"},
        TextoQuebrado{"letters_in_score", "0/1/3/3x/120/480/180/0/2/"},
        TextoQuebrado{"empty_integer", "0//3/37/120/480/180/0/2/"},
        TextoQuebrado{"plus_sign", "0/1/3/+37/120/480/180/0/2/"},
        TextoQuebrado{"leading_zero", "0/1/3/037/120/480/180/0/2/"},
        TextoQuebrado{"integer_overflow", "0/1/3/99999999999/120/480/180/0/2/"},
        TextoQuebrado{"score_too_large", "0/1/3/2000000000/120/480/180/0/2/"},
        TextoQuebrado{"negative_money", "0/1/3/37/120/-5/180/0/2/"},
        TextoQuebrado{"continue_flag_two", "2/1/3/37/120/480/180/0/2/"},
        TextoQuebrado{"value_limit_one", "0/1/1/37/120/480/180/1/2/"},
        TextoQuebrado{"value_limit_six", "0/1/6/37/120/480/180/0/2/"},
        TextoQuebrado{"waiting_piece_zero", "0/1/3/37/120/480/180/0/0/"},
        TextoQuebrado{"waiting_piece_past_table", "0/1/3/37/120/480/180/0/16/"},
        TextoQuebrado{"deleted_value_past_table", "0/1/3/37/120/480/180/16/2/"},
        TextoQuebrado{"nul_inside", std::string("0/1/3/37\0/120/480/180/0/2/", 26)}),
    [](const testing::TestParamInfo<TextoQuebrado>& info) { return std::string(info.param.caso); });

// A bad piece entry costs that piece only: the header and the good pieces
// around it are kept.
TEST(SavedGameText, ABadPieceEntryIsDroppedAndTheRestKept) {
    const std::string bons = "&1|-0.62|-2.22|0";
    const TextoQuebrado entradas[] = {
        {"three_items", "&1|-0.5|-3.2"},
        {"five_items", "&1|-0.5|-3.2|0|0"},
        {"junk_before_first_entry", "x"},
        {"piece_value_zero", "&0|0|0|0"},
        {"piece_value_past_table", "&16|0|0|0"},
        {"piece_value_text", "&a|0|0|0"},
        {"coordinate_text", "&1|zero|0|0"},
        {"coordinate_empty", "&1||0|0"},
        {"coordinate_nan", "&1|nan|0|0"},
        {"coordinate_inf", "&1|0|inf|0"},
        {"coordinate_overflow", "&1|0|1e39|0"},
        {"x_outside_field", "&1|4.5|0|0"},
        {"y_below_field", "&1|0|-8.5|0"},
        {"y_above_field", "&1|0|6.5|0"},
        {"z_far_away", "&1|0|0|1e6"},
    };
    for (const TextoQuebrado& e : entradas) {
        SCOPED_TRACE(e.caso);
        // The bad entry comes first and two good ones follow, so a reader that stopped at the
        // first fault would lose both. 1e39 is beyond the range of float, whose largest value is
        // about 3.4e38.
        const auto lido = jogo::lerJogoSalvo(kCabecalho + e.texto + bons + bons, kTabela);
        ASSERT_TRUE(lido.jogo) << lido.motivo;
        EXPECT_EQ(lido.jogo->pontuacao, 37);
        EXPECT_EQ(lido.jogo->pecas.size(), 2u);
        EXPECT_EQ(lido.descartadas.size(), 1u);
    }
    // One piece over the limit costs only that piece: of 19 good entries, 18 are kept and one is
    // reported as dropped.
    const auto demais = jogo::lerJogoSalvo(kCabecalho + pecasIguais(19), kTabela);
    ASSERT_TRUE(demais.jogo);
    EXPECT_EQ(demais.jogo->pecas.size(), 18u);
    EXPECT_EQ(demais.descartadas.size(), 1u);
}

}  // namespace
