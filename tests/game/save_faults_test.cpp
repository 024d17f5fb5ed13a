// The game under failing file calls: the player's stored money, best score
// and game in progress survive, and the board says while saving fails.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "core/scene_access.h"
#include "platform/device/background_writes.h"
#include "platform/i18n/translate.h"
#include "support/file_faults.h"
#include "support/game_fixture.h"

namespace {

using vantorel::test::FileFaults;
using vantorel::test::GameHarness;
using vantorel::test::GameSetup;
using vantorel::test::GameTest;

// The fifth and sixth header fields, 800 and 12345, repeat the MelhorPontuacao and Dinheiro
// entries stored beside this text, so both places agree on the player's figures.
const std::string kJogoSalvo = "0/1/3/37/800/12345/180/0/2/&1|-0.62|-2.22|0&3|0|-2.845|0";

// Read as binary so that comparisons are byte for byte. A file that can't be opened gives an empty
// string, not an error.
std::string lerArquivo(const std::string& caminho) {
    std::ifstream in(caminho, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void guardarJogador(plat::Preferences& p) {
    p.setFloat("SensibilidadeAcelerometro", 1);
    p.setInt("Dinheiro", 12345);
    p.setInt("MelhorPontuacao", 800);
    p.setString("JogoSalvo", kJogoSalvo);
}

class SaveFaultsTest : public GameTest {
protected:
    // The faults act from emplace() until reset(). A loop case must end with them lifted, or the
    // next game would start under them.
    std::optional<FileFaults> faults;

    std::string aviso() { return jogo::texto(gc().avisoSalvarTela); }
    // A turn's save, a game over's and the quit's, all while the faults hold.
    void jogarAteSair(GameHarness& g) {
        g.frames(1);
        gc().SalvarJogo(true);
        g.frames(2);
        gc().pontuacao = 50;
        gc().ChamarGameOver();
        g.frames(2);
        g.backend().sendQuit();
        g.frames(1);
        // Writes may still be running in the background, so the file is compared only once they
        // have ended. The result is ignored because these saves are meant to fail.
        plat::finishBackgroundWrites(g.prefsPath());
    }
    void esperarJogadorIntacto(GameHarness& g, const std::string& antes) {
        EXPECT_EQ(lerArquivo(g.prefsPath()), antes);
        // The faults must go before the store is opened again, because an open or read fault on
        // prefs.json would make this load fail as well.
        faults.reset();
        plat::Preferences depois(g.prefsPath());
        EXPECT_EQ(depois.getInt("Dinheiro"), 12345);
        EXPECT_EQ(depois.getInt("MelhorPontuacao"), 800);
        EXPECT_EQ(depois.getString("JogoSalvo"), kJogoSalvo);
    }
};

TEST_F(SaveFaultsTest, AStoreUnreadableAtStartIsNeverOverwritten) {
    const std::pair<const char*, int> falhas[] = {{"open", EIO}, {"open", EMFILE}, {"read", EIO}, {"open", EACCES}};
    for (const auto& [chamada, erro] : falhas) {
        SCOPED_TRACE(std::string(chamada) + " " + std::to_string(erro));
        std::string antes;
        // The original bytes are taken before the fault is set, and the fault is set before the
        // game loads its store.
        GameHarness& g = start({.prefs = guardarJogador, .beforeStart = [&, c = chamada, e = erro](const std::string& arquivo) {
                                    antes = lerArquivo(arquivo);
                                    faults.emplace();
                                    faults->fail(c, "prefs.json", e);
                                }});
        g.frames(1);
        // One frame has run and the test has not asked for a save yet: the failed load alone
        // raises the notice.
        EXPECT_EQ(aviso(), plat::tr("progress could not be saved"));
        jogarAteSair(g);
        esperarJogadorIntacto(g, antes);
    }
}

// Once the store can be read again, its entries win over what the game ran
// on from memory, and the displays show the player's own money and best.
TEST_F(SaveFaultsTest, AStoreReadableAgainReplacesWhatTheGameRanOnFromMemory) {
    GameHarness& g = start({.prefs = guardarJogador, .beforeStart = [&](const std::string&) {
                                faults.emplace();
                                faults->fail("open", "prefs.json", EIO);
                            }});
    g.frames(1);
    EXPECT_EQ(jogo::texto(gc().dinheiroTela), "500");
    faults.reset();
    // The save is the point at which the game goes back to the store: a frame later the 500 it ran
    // on has given way to 12345.
    gc().SalvarJogo(true);
    g.frames(1);
    EXPECT_EQ(jogo::texto(gc().dinheiroTela), "12345");
    EXPECT_EQ(jogo::texto(gc().melhorPontuacaoTela), "800");
    ASSERT_TRUE(plat::finishBackgroundWrites(g.prefsPath()));
    g.frames(1);
    EXPECT_EQ(aviso(), "");
    plat::Preferences arquivo(g.prefsPath());
    EXPECT_EQ(arquivo.getInt("Dinheiro"), 12345);
    EXPECT_EQ(arquivo.getString("JogoSalvo"), kJogoSalvo);
}

TEST_F(SaveFaultsTest, FailingSavesKeepTheFileAndTheNoticeLastsUntilOneWorks) {
    const std::pair<const char*, int> falhas[] = {{"write", ENOSPC}, {"write", 0}, {"fsync", EIO}, {"open", EMFILE}};
    for (const auto& [chamada, erro] : falhas) {
        SCOPED_TRACE(std::string(chamada) + " " + std::to_string(erro));
        GameHarness& g = start({.prefs = guardarJogador});
        g.frames(1);
        // A write left over from the start must end before the bytes are taken, or the file could
        // still change after antes was read.
        plat::finishBackgroundWrites(g.prefsPath());
        const std::string antes = lerArquivo(g.prefsPath());
        EXPECT_EQ(aviso(), "");
        faults.emplace();
        // The fault targets names containing .tmp- and not prefs.json: new contents go to a
        // temporary file first, so a failure there leaves the player's file as it was.
        faults->fail(chamada, ".tmp-", erro);
        gc().SalvarJogo(true);
        plat::finishBackgroundWrites(g.prefsPath());
        g.frames(1);
        EXPECT_EQ(aviso(), plat::tr("progress could not be saved"));
        jogarAteSair(g);
        esperarJogadorIntacto(g, antes);
    }
}

TEST_F(SaveFaultsTest, TheNoticeClearsAfterTheNextSaveThatWorks) {
    GameHarness& g = start({.prefs = guardarJogador});
    g.frames(1);
    faults.emplace();
    // Here the contents can be written and the last step fails, the rename over prefs.json. EXDEV
    // is the error for a rename across file systems.
    faults->fail("rename", "prefs.json", EXDEV);
    gc().SalvarJogo(true);
    plat::finishBackgroundWrites(g.prefsPath());
    g.frames(1);
    EXPECT_EQ(aviso(), plat::tr("progress could not be saved"));
    faults.reset();
    g.frames(30);
    EXPECT_EQ(aviso(), plat::tr("progress could not be saved"));  // no save yet
    gc().SalvarJogo(true);
    plat::finishBackgroundWrites(g.prefsPath());
    g.frames(1);
    EXPECT_EQ(aviso(), "");
}

}  // namespace
