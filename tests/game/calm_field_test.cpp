// The pile moves as far as the walls push it and no further: a shake taken
// over mid-stroke, a hole on one side and a paid deletion leave the pieces
// they do not free where they rest. A shaken phone is the exception: it
// jostles the pile, which is how a blocked field gets going again, and what
// it throws up falls back between the walls.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/turn_fixture.h"
#include "rules/delete_mode.h"
#include "rules/search_calls.h"
#include "support/wall_top.h"

namespace {

using namespace vantorel::test;

using Celula = std::pair<int, int>;  // column, lattice row
// Nine pieces in the lower rows, every one resting on the floor or on two others.
const std::vector<Celula> kPilha{{0, 0}, {2, 0}, {4, 0}, {1, 1}, {3, 1}, {0, 2}, {2, 2}, {4, 2}, {1, 3}};
// Thirteen, up to the fifth row: a crowded field late in a game.
const std::vector<Celula> kPilhaAlta{{0, 0}, {2, 0}, {4, 0}, {1, 1}, {3, 1}, {0, 2}, {2, 2},
                                     {4, 2}, {1, 3}, {3, 3}, {0, 4}, {2, 4}, {4, 4}};
// Seventeen where a game got stuck: every cell but (3, 3), the piece in
// (3, 5) held in the V of (2, 4) and (4, 4) above that empty cell, and
// every column head taken.
const std::vector<plat::Vec3> kBloqueada{
    {-0.001f, -2.846f}, {1.243f, -2.842f}, {-1.243f, -2.841f}, {0.619f, -2.222f}, {-0.621f, -2.218f},
    {1.236f, -1.594f},  {-1.237f, -1.590f}, {0.002f, -1.584f}, {-0.621f, -0.962f}, {1.212f, -0.373f},
    {0.002f, -0.340f},  {-1.237f, -0.334f}, {0.624f, 0.283f},  {-0.615f, 0.288f}, {0.007f, 0.911f},
    {-1.237f, 0.911f},  {1.236f, 0.926f}};
// A jerk of the phone as the built-in player makes it, in g.
constexpr plat::Vec3 kSacudida{1.4f, -2.2f, 0.f};

float distancia(plat::Vec3 a, plat::Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

class CalmField : public TurnTest {
protected:
    void recomecar(unsigned long long seed) {
        start({.seed = seed});
        ASSERT_TRUE(game().runUntilState(Estado::Jogando, 5));
    }
    // Loose pieces of values of their own (no group forms), left to settle.
    void montar(const std::vector<Celula>& celulas) {
        std::vector<plat::Vec3> lugares;
        for (auto [c, l] : celulas) lugares.push_back(celula(c, l));
        montarEm(lugares);
    }
    void montarEm(const std::vector<plat::Vec3>& lugares) {
        int valor = 101;
        for (plat::Vec3 lugar : lugares) pecaEm(0, 0, valor++, true)->setPosition(lugar);
        ASSERT_TRUE(game().runUntil([&] { return gc().EstadoAtual == Estado::Jogando && lancavel(); }, 8));
        inicio.clear();
        for (Obj p : game().pieces()) inicio[p] = p->position();
    }
    // Runs `s` seconds; the highest any of the pieces rose above its start.
    float subida(double s) {
        float maior = 0;
        game().runUntil([&] {
            for (const auto& [p, a] : inicio)
                if (p) maior = std::max(maior, p->position().y - a.y);
            return false;
        }, s);
        return maior;
    }
    // The highest rise over a table of seeds, one shake of 4 or a second
    // one 0.1 s into the first one's first stroke.
    float maiorSubida(bool retomada) {
        float maior = 0;
        for (unsigned long long seed : {1ull, 2ull, 3ull, 4ull, 5ull, 6ull}) {
            recomecar(seed);
            montar(kPilha);
            gc().balancoMagnitude = 4;
            float s = subida(0.1);
            if (retomada) gc().balancoMagnitude = 4;
            s = std::max(s, subida(2.5));
            maior = std::max(maior, s);
        }
        return maior;
    }
    // After a deletion and the rest that follows, every piece is where it
    // was, or fell into a cell freed by the deletion or by another that fell.
    void esperarNoLugar(std::vector<plat::Vec3> livres) {
        ASSERT_TRUE(game().runUntilState(Estado::Jogando, 10));
        std::vector<std::pair<Obj, plat::Vec3>> movidas;
        for (const auto& [p, a] : inicio)
            if (p && distancia(p->position(), a) > 0.1f) movidas.push_back({p, a});
        for (const auto& m : movidas) livres.push_back(m.second);
        for (const auto& [p, a] : movidas) {
            const plat::Vec3 agora = p->position();
            const bool caiu = agora.y < a.y && std::any_of(livres.begin(), livres.end(), [&](plat::Vec3 c) {
                return distancia(c, agora) < 0.08f;
            });
            EXPECT_TRUE(caiu) << "piece " << p->name() << " from (" << a.x << ", " << a.y << ") to (" << agora.x
                              << ", " << agora.y << ")";
        }
    }
    void pagarComModoDeletar() {
        jogo::escreverTexto(gc().dinheiroTela, "100");
        jogo::escreverTexto(gc().valorDeletar, "10");
        jogo::definirModoDeletar(gc(), true);
    }

    bool cabecasBloqueadas() {
        gc().VerificarObstrucoes();
        return gc().verificador1 && gc().verificador2 && gc().verificador3 && gc().verificador4 && gc().verificador5;
    }

    std::unordered_map<Obj, plat::Vec3> inicio;
};

TEST_F(CalmField, AShakeTakenOverMidStrokeLiftsThePileAboutAsMuchAsOne) {
    const float uma = maiorSubida(false);
    const float retomada = maiorSubida(true);
    EXPECT_LE(retomada, 1.3f * uma) << "one shake " << uma;
}

// A six on the left opens the left hole: what falls out shakes the field
// time and again, and the far side's pieces stay in their notches.
TEST_F(CalmField, AOneSidedHoleLeavesTheFarSideInItsCells) {
    for (unsigned long long seed : {1ull, 2ull, 3ull, 4ull, 5ull, 6ull, 7ull, 8ull}) {
        SCOPED_TRACE(seed);
        recomecar(seed);
        montar({{0, 0}, {1, 1}, {0, 2}, {2, 0}, {4, 0}, {3, 1}});
        for (Obj p : game().pieces())
            if (p->position().x < -0.5f) p->setName("5");
        Obj longe;
        for (Obj p : game().pieces())
            if (p->position().x > 1.f) longe = p;
        ASSERT_TRUE(longe);
        longe->setName("3");
        const plat::Vec3 lugar = celula(4, 0);
        ASSERT_TRUE(jogo::procurarCombinacao(gc(), game().pieces()[0]));
        ASSERT_TRUE(game().runUntil([&] { return jogo::animador(gc().limites)->getBool("Esquerdo"); }, 3));
        ASSERT_TRUE(game().runUntilState(Estado::Jogando, 15));
        game().seconds(1);  // a rest is judged frame by frame: a hop's top is one
        ASSERT_TRUE(longe);
        EXPECT_LT(distancia(longe->position(), lugar), 0.08f);
    }
}

TEST_F(CalmField, DeletingAFieldPieceMovesOnlyThoseThatFallIntoItsCell) {
    for (unsigned long long seed : {1ull, 2ull, 3ull, 4ull, 5ull, 6ull}) {
        SCOPED_TRACE(seed);
        recomecar(seed);
        montar(kPilha);
        const plat::Vec3 lugar = celula(3, 1);
        pagarComModoDeletar();
        gc().TouchUp(lugar);
        ASSERT_EQ(game().pieces().size(), kPilha.size() - 1);
        esperarNoLugar({lugar});
    }
}

TEST_F(CalmField, DeletingTheWaitingPieceMovesNoFieldPiece) {
    for (unsigned long long seed : {1ull, 2ull, 3ull, 4ull, 5ull, 6ull}) {
        SCOPED_TRACE(seed);
        recomecar(seed);
        montar(kPilhaAlta);
        pagarComModoDeletar();
        gc().numeroMaisBaixo = 3;
        Obj espera = gc().novoLosango;
        gc().TouchUp(espera->position());
        ASSERT_FALSE(espera);
        esperarNoLugar({});
    }
}

// On a blocked field nothing but a shaken phone changes the board: the
// game's own shakes leave every piece in its cell, and a few phone shakes
// drop a piece into the empty cell, so a column head opens or the game ends.
TEST_F(CalmField, PhoneShakesFreeABlockedFieldThatTheGamesOwnShakesLeaveAlone) {
    for (unsigned long long seed : {1ull, 2ull, 3ull, 4ull}) {
        SCOPED_TRACE(seed);
        recomecar(seed);
        montarEm(kBloqueada);
        ASSERT_TRUE(cabecasBloqueadas());
        for (float pedido : {4.f, 5.f}) {
            gc().balancoMagnitude = pedido;
            game().seconds(2);
            for (const auto& [p, a] : inicio) EXPECT_LT(distancia(p->position(), a), 0.08f) << "shake " << pedido;
        }
        bool livre = false;
        for (int vez = 0; vez < 8 && !livre; ++vez) {
            game().shake(kSacudida);
            game().shake({0, -1, 0});
            ASSERT_TRUE(game().runUntil([&] { return gc().EstadoAtual != Estado::Caindo; }, 10));
            livre = gc().EstadoAtual != Estado::Jogando || !cabecasBloqueadas();
        }
        EXPECT_TRUE(livre);
    }
}

// A shaken phone throws the pieces of a crowded field about, and every one
// falls back in: none rises past the walls' top, none leaves the field.
TEST_F(CalmField, AShakenPhoneThrowsNoPieceOverTheWalls) {
    for (unsigned long long seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        recomecar(seed);
        montarEm(kBloqueada);
        float maior = -10;
        for (int vez = 0; vez < 8; ++vez) {
            game().shake(kSacudida);
            game().shake({0, -1, 0});
            ASSERT_TRUE(game().runUntil([&] {
                const float topo = topoDasParedes(gc());
                for (Obj p : game().pieces()) maior = std::max(maior, p->position().y - topo);
                return gc().EstadoAtual != Estado::Caindo;
            }, 10));
        }
        EXPECT_LT(maior, 0.f);
        EXPECT_EQ(game().pieces().size(), kBloqueada.size());
    }
}

}  // namespace
