/*
 * Checks the piece that GerarLosango builds for a given value: its name, colours, place, physics
 * and animation, and what happens when the value is larger than the tables. Each test reads the
 * expected looks from the controller's own tables, after one frame has run.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/scene_access.h"
#include "platform/log.h"
#include "support/game_fixture.h"

namespace {

using vantorel::test::GameTest;
using GC = GameControllerClassicMode;

class PieceModelTest : public GameTest {
protected:
    void SetUp() override { game().frames(1); }
    // Both tables are read with the same index: the colour goes to the background child, the
    // sprite to the number inside Conteudo.
    void expectDressedAs(plat::ObjRef peca, size_t entrada) {
        EXPECT_EQ(jogo::sprite(jogo::filho(peca, "CorFundo"))->color, gc().coresLosangos[entrada]);
        EXPECT_EQ(jogo::sprite(jogo::filho(jogo::filho(peca, "Conteudo"), "Numero"))->sprite,
                  gc().spritesLosangos[entrada]);
    }
};

TEST_F(PieceModelTest, ARestoredPieceStandsAtTheLauncherDressedForItsValue) {
    GC& c = gc();
    const plat::ObjRef peca = c.GerarLosango(3);
    ASSERT_TRUE(peca);
    EXPECT_EQ(peca->name(), "3");
    // Entries start at 0 and values at 1, so a 3 wears entry 2.
    expectDressedAs(peca, 2);
    const plat::Vec3 lancador = c.losangoProxJogada->position();
    EXPECT_EQ(peca->position(), (plat::Vec3{lancador.x, lancador.y, lancador.z - 0.2f}));
    EXPECT_EQ(peca->rotation(), c.losangoModel->rotation());
    EXPECT_FALSE(jogo::corpo(peca)->isKinematic());
    EXPECT_FALSE(jogo::animador(jogo::filho(peca, "Conteudo"))->getBool("Deletando"));
    EXPECT_FALSE(peca->parent());
    EXPECT_EQ(GC::ValorDe(peca), 3);
}

TEST_F(PieceModelTest, AValuePastTheTablesTakesTheLastEntriesAndSaysSo) {
    std::vector<std::string> linhas;
    // The sink writes into a local list, so it has to be removed before the test ends; removing it
    // right after the call also keeps later messages out of the count.
    plat::setLogSink([&](std::string_view l) { linhas.emplace_back(l); });
    const plat::ObjRef peca = gc().GerarLosango(99);
    plat::setLogSink(nullptr);
    EXPECT_EQ(peca->name(), "99");
    // The tables must be equally long, since one last index is used for both below.
    ASSERT_EQ(gc().coresLosangos.size(), gc().spritesLosangos.size());
    expectDressedAs(peca, gc().coresLosangos.size() - 1);
    ASSERT_EQ(linhas.size(), 2u);  // one per table
    EXPECT_NE(linhas[0].find("coresLosangos"), std::string::npos);
    EXPECT_NE(linhas[1].find("spritesLosangos"), std::string::npos);
}

}  // namespace
