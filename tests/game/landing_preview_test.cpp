// While the player aims, the cell where the waiting piece will rest is
// marked; the launch then ends there.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/turn_fixture.h"

namespace {

using namespace vantorel::test;

using Celula = std::pair<int, int>;  // column, lattice row

struct Tabuleiro {
    const char* nome;
    std::vector<Celula> pecas;  // held in their cells
    bool soltas = false;        // or settled where the physics puts them, as in play
};

constexpr float kColunaX[] = {-1.24f, -0.62f, 0.f, 0.62f, 1.24f};

class LandingPreview : public TurnTest, public ::testing::WithParamInterface<Tabuleiro> {
protected:
    int celulaDe(plat::Vec3 p) {
        int melhor = 0;
        auto d = [&](int i) {
            const plat::Vec3 c = gc().losangosFundo[size_t(i)]->position();
            return std::hypot(p.x - c.x, p.y - c.y);
        };
        for (int i = 1; i < int(gc().losangosFundo.size()); ++i)
            if (d(i) < d(melhor)) melhor = i;
        return melhor;
    }
    struct Marcas {
        std::vector<int> celulas;
        std::vector<uint8_t> alfas;
    };
    Marcas marcas() {
        Marcas m;
        for (Obj marca : gc().previaPouso->children())
            if (marca->activeSelf()) {
                m.celulas.push_back(celulaDe(marca->position()));
                m.alfas.push_back(jogo::sprite(marca)->color.a);
            }
        return m;
    }
    // A fresh game with the board; false when the column's head is taken.
    bool montar(const Tabuleiro& t, int coluna) {
        start({.seed = 3});
        EXPECT_TRUE(game().runUntilState(Estado::Jogando, 5));
        int valor = 101;
        for (auto [c, l] : t.pecas) pecaEm(c, l, valor++, t.soltas);
        EXPECT_TRUE(game().runUntil([&] { return gc().EstadoAtual == Estado::Jogando && lancavel(); }, 5));
        gc().VerificarObstrucoes();
        const bool livre[] = {!gc().verificador1, !gc().verificador2, !gc().verificador3, !gc().verificador4,
                              !gc().verificador5};
        return livre[coluna];
    }
};

TEST_P(LandingPreview, MarksTheCellTheLaunchRestsIn) {
    for (int coluna = 0; coluna < 5; ++coluna) {
        SCOPED_TRACE(coluna);
        if (!montar(GetParam(), coluna)) continue;
        EXPECT_TRUE(marcas().celulas.empty()) << "no mark before the player aims";
        Obj peca = gc().novoLosango;
        peca->setName("201");
        game().touchDown(kColunaX[coluna], 0);
        game().frames(2);
        const Marcas m = marcas();
        ASSERT_FALSE(m.celulas.empty());
        // Two candidates of a drawn lean show faintly, one sure cell clearly.
        for (uint8_t a : m.alfas) EXPECT_EQ(a > 150, m.celulas.size() == 1);
        game().touchUp(kColunaX[coluna], 0);
        ASSERT_TRUE(game().runUntilState(Estado::Jogando, 10));
        game().seconds(0.5);
        EXPECT_TRUE(marcas().celulas.empty()) << "no mark once the piece is launched";
        ASSERT_TRUE(peca);
        const int fim = celulaDe(peca->position());
        EXPECT_TRUE(fim == m.celulas[0] || (m.celulas.size() > 1 && fim == m.celulas[1]))
            << "rests in cell " << fim << ", marked " << m.celulas[0] << (m.celulas.size() > 1 ? " or " : "")
            << (m.celulas.size() > 1 ? std::to_string(m.celulas[1]) : "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boards, LandingPreview,
    ::testing::Values(Tabuleiro{"Empty", {}},
                      // The lowest reachable cells: the floor's notches, then the row on them.
                      Tabuleiro{"FloorRow", {{0, 0}, {2, 0}, {4, 0}}},
                      // One neighbour beside a tooth's tip: the tip holds a piece against it, or tips it on.
                      Tabuleiro{"MiddleNotch", {{2, 0}}, true},
                      Tabuleiro{"OuterNotches", {{0, 0}, {4, 0}}, true},
                      Tabuleiro{"SecondRow", {{0, 0}, {2, 0}, {4, 0}, {1, 1}, {3, 1}}},
                      // Column 3 stands above both neighbours: the lean is drawn.
                      Tabuleiro{"Peak", {{0, 0}, {2, 0}, {4, 0}, {1, 1}, {3, 1}, {2, 2}}},
                      Tabuleiro{"FullColumnBesideEmptyOnes", {{2, 0}, {2, 2}, {2, 4}, {2, 6}}}),
    [](const ::testing::TestParamInfo<Tabuleiro>& i) { return std::string(i.param.nome); });

TEST_F(LandingPreview, TheSettingTurnsTheMarksOff) {
    game().prefs().setInt("PreviaPouso", 0);
    game().touchDown(kColunaX[2], 0);
    game().frames(2);
    EXPECT_TRUE(marcas().celulas.empty());
    game().prefs().setInt("PreviaPouso", 1);
    game().frames(1);
    EXPECT_EQ(marcas().celulas.size(), 1u);
}

}  // namespace
