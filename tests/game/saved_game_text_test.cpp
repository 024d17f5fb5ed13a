#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "economy/saved_game_text.h"

namespace {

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
    EXPECT_EQ(jogo::escrever(j), "0/1/3/37/120/480/180/0/2/&1|-0.5|-3.2|0&3|0.5|-3.2|0");

    j.pecas.clear();
    EXPECT_EQ(jogo::escrever(j), "0/1/3/37/120/480/180/0/2/");
}

TEST(SavedGameText, RoundTripKeepsEveryFieldAndExactPositions) {
    const jogo::JogoSalvo original = exemplo();
    const std::string texto = jogo::escrever(original);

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

const std::string kCabecalho = "0/1/3/37/120/480/180/0/2/";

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
        TextoQuebrado{"three_items", kCabecalho + "&1|-0.5|-3.2"},
        TextoQuebrado{"five_items", kCabecalho + "&1|-0.5|-3.2|0|0"},
        TextoQuebrado{"junk_before_first_entry", "0/1/3/37/120/480/180/0/2/x&1|0|0|0"},
        TextoQuebrado{"piece_value_zero", kCabecalho + "&0|0|0|0"},
        TextoQuebrado{"piece_value_past_table", kCabecalho + "&16|0|0|0"},
        TextoQuebrado{"piece_value_text", kCabecalho + "&a|0|0|0"},
        TextoQuebrado{"coordinate_text", kCabecalho + "&1|zero|0|0"},
        TextoQuebrado{"coordinate_empty", kCabecalho + "&1||0|0"},
        TextoQuebrado{"coordinate_nan", kCabecalho + "&1|nan|0|0"},
        TextoQuebrado{"coordinate_inf", kCabecalho + "&1|0|inf|0"},
        TextoQuebrado{"coordinate_overflow", kCabecalho + "&1|0|1e39|0"},
        TextoQuebrado{"x_outside_field", kCabecalho + "&1|4.5|0|0"},
        TextoQuebrado{"y_below_field", kCabecalho + "&1|0|-8.5|0"},
        TextoQuebrado{"y_above_field", kCabecalho + "&1|0|6.5|0"},
        TextoQuebrado{"z_far_away", kCabecalho + "&1|0|0|1e6"},
        TextoQuebrado{"nineteen_pieces", kCabecalho + pecasIguais(19)},
        TextoQuebrado{"nul_inside", std::string("0/1/3/37\0/120/480/180/0/2/", 26)}),
    [](const testing::TestParamInfo<TextoQuebrado>& info) { return std::string(info.param.caso); });

}  // namespace
