/*
 * Launches the whole game on a prepared preferences store and checks what its first frames make of
 * it. Depending on the store, a launch writes defaults, repairs missing settings, continues after
 * a restart or resumes a saved game. Each start gives a fresh game, and gc() is then read for the
 * state that came out. Values are checked in the running game's preferences and, where saving
 * matters, again through a second Preferences object that reads the file. What a test puts in the
 * store or the display rate has to be set before the first frame.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/scene_access.h"
#include "platform/log.h"
#include "platform/scene/ui_slider.h"
#include "support/game_fixture.h"

namespace {

using vantorel::test::GameHarness;
using vantorel::test::GameSetup;
using vantorel::test::GameTest;
using GC = GameControllerClassicMode;

plat::UISlider* sliderFps(GC& gc) {
    return jogo::comp<plat::UISlider>(jogo::filho(jogo::filho(gc.pauseTela, "CanvasFPS"), 0));
}

// Gives 0 when no piece is waiting, so a comparison with a real value fails cleanly instead of
// asking an empty reference for its value.
int valorEsperando(GC& gc) { return gc.novoLosango ? GC::ValorDe(gc.novoLosango) : 0; }

// Keeps the console lines of one test.
class LogCapturado {
public:
    LogCapturado() {
        plat::setLogSink([this](std::string_view l) { linhas.emplace_back(l); });
    }
    // The sink holds a pointer to this object, so it must be removed before the object goes away.
    ~LogCapturado() { plat::setLogSink(nullptr); }
    bool contem(std::string_view trecho) const {
        for (const std::string& l : linhas)
            if (l.find(trecho) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> linhas;
};

class StartupTest : public GameTest {};

TEST_F(StartupTest, FirstLaunchWritesTheDefaultsAndPreparesTheBoard) {
    GameHarness& g = game();
    g.frames(1);
    plat::Preferences& p = g.prefs();
    EXPECT_EQ(p.getInt("Vibrar"), 1);
    EXPECT_EQ(p.getInt("Som"), 1);
    EXPECT_EQ(p.getFloat("SensibilidadeAcelerometro"), 1.0f);
    EXPECT_EQ(p.getInt("Dinheiro"), 500);
    EXPECT_EQ(p.getInt("FPS"), 60);
    EXPECT_EQ(p.getInt("PartidasJogadas"), 1);
    EXPECT_EQ(plat::Preferences(g.prefsPath()).getInt("Dinheiro"), 500);  // saved at once
    EXPECT_EQ(jogo::texto(gc().dinheiroTela), "500");
    EXPECT_EQ(jogo::texto(gc().melhorPontuacaoTela), "0");
    EXPECT_FALSE(jogo::animador(gc().botaoCompartilharCenario)->enabled);  // no best score yet
    EXPECT_EQ(gc().losangosFundo.size(), 18u);

    // The entry takes a fixed time: the board is still preparing after about 1.27 s, and play has
    // begun, with a piece waiting, by about 1.37 s.
    g.seconds(1.25);
    EXPECT_EQ(gc().EstadoAtual, Estado::PreparandoTabuleiro);
    EXPECT_FALSE(gc().novoLosango);
    g.seconds(0.1);
    EXPECT_EQ(gc().EstadoAtual, Estado::Jogando);
    const int valor = valorEsperando(gc());
    EXPECT_TRUE(valor == 1 || valor == 2) << valor;
}

TEST_F(StartupTest, FrameRateFollowsTheDisplayButNeverBelowSixty) {
    for (auto [taxa, esperado] : {std::pair{50, 60}, std::pair{60, 60}, std::pair{120, 120}}) {
        SCOPED_TRACE(taxa);
        GameHarness& g = start();
        // The rate is changed before the first frame, as that frame derives the setting from it:
        // the larger of the display's rate and 60, so 50 gives 60 and 120 stays 120.
        g.engine().time().refreshRate = taxa;
        g.frames(1);
        EXPECT_EQ(g.prefs().getInt("FPS"), esperado);
        ASSERT_TRUE(sliderFps(gc()));
        EXPECT_EQ(sliderFps(gc())->maxValue, float(esperado));
        EXPECT_EQ(sliderFps(gc())->value(), float(esperado));
    }
}

TEST_F(StartupTest, ZeroSensitivityCountsAsAFirstLaunch) {
    GameHarness& g = start({.prefs = [](plat::Preferences& p) {
        p.setFloat("SensibilidadeAcelerometro", 0);
        p.setInt("Dinheiro", 42);
        p.setInt("Som", 0);
    }});
    g.frames(1);
    // Stored values do not survive this path: 42 becomes the starting 500 and the sound that was
    // off is on again.
    EXPECT_EQ(g.prefs().getInt("Dinheiro"), 500);
    EXPECT_EQ(g.prefs().getInt("Som"), 1);
}

// Only an absent store is a first launch: a store missing its sensitivity, a
// section or holding a bad entry keeps the money, best score and game, and
// gets a default only for a setting it lacks.
TEST_F(StartupTest, ADamagedStoreKeepsThePlayersMoneyBestAndGame) {
    // The saved game carries the same best score 800 and money 12345 as the stores below, so the
    // expected amounts hold whichever of the two is read.
    const std::string jogo = R"("JogoSalvo":"0/1/3/37/800/12345/180/0/2/&1|-0.62|-2.22|0")";
    const std::pair<const char*, std::string> casos[] = {
        {"no sensitivity", R"({"int":{"Dinheiro":12345,"MelhorPontuacao":800,"Som":0},"float":{"x":2},"text":{)" + jogo + "}}"},
        {"no float section", R"({"int":{"Dinheiro":12345,"MelhorPontuacao":800,"Som":0},"text":{)" + jogo + "}}"},
        {"a bad type", R"({"int":{"Dinheiro":12345,"MelhorPontuacao":800,"Som":0,"PartidasJogadas":1.5},)"
                       R"("float":{"SensibilidadeAcelerometro":0.5},"text":{)" + jogo + "}}"},
        {"an unknown key and section", R"({"int":{"Dinheiro":12345,"MelhorPontuacao":800,"Som":0,"Outra":3},)"
                                       R"("float":{"SensibilidadeAcelerometro":0.5},"extra":{},"text":{)" + jogo + "}}"},
    };
    for (const auto& [caso, texto] : casos) {
        SCOPED_TRACE(caso);
        // The text goes straight into the file, not through Preferences, so the loader meets the
        // damage exactly as written. The lambda keeps its own copy of the text.
        GameHarness& g = start({.beforeStart = [t = texto](const std::string& arquivo) { std::ofstream(arquivo) << t; }});
        g.frames(1);
        EXPECT_EQ(gc().EstadoAtual, Estado::Jogando);
        EXPECT_EQ(gc().pontuacao, 37);
        EXPECT_EQ(g.prefs().getInt("Dinheiro"), 12345);
        EXPECT_EQ(g.prefs().getInt("MelhorPontuacao"), 800);
        EXPECT_EQ(g.prefs().getInt("Som"), 0);
        // Two cases bring a sensitivity of 0.5 and two have none, so the check asks just for a
        // value above zero.
        EXPECT_GT(g.prefs().getFloat("SensibilidadeAcelerometro"), 0.f);
        EXPECT_EQ(g.prefs().getInt("Vibrar"), 1);  // the one setting it lacked
        plat::Preferences arquivo(g.prefsPath());
        EXPECT_EQ(arquivo.getInt("Dinheiro"), 12345);
    }
}

TEST_F(StartupTest, AfterARestartTheBoardSkipsItsEntryAndThePieceComesAtOnce) {
    GameHarness& g = start({.prefs = [](plat::Preferences& p) {
        p.setFloat("SensibilidadeAcelerometro", 0.7f);
        p.setInt("Reiniciando", 1);
        p.setInt("MelhorPontuacao", 90);
        p.setInt("PartidasJogadas", 3);
    }});
    g.frames(1);
    // The restart mark is cleared in memory and in the file; if it stayed, the next ordinary
    // launch would also skip the board's entry.
    EXPECT_EQ(g.prefs().getInt("Reiniciando"), 0);
    EXPECT_EQ(plat::Preferences(g.prefsPath()).getInt("Reiniciando"), 0);
    EXPECT_EQ(g.prefs().getInt("PartidasJogadas"), 4);
    EXPECT_EQ(g.prefs().getFloat("SensibilidadeAcelerometro"), 0.7f);
    EXPECT_EQ(gc().sensibilidadeAcelerometro, 0.7f);
    const plat::Animator* tabuleiro = jogo::animador(gc().losangos);
    EXPECT_EQ(tabuleiro->currentStateName(), "Losangos_In");
    // A normalized time of 1 or more means the entry animation already stands at its end.
    EXPECT_GE(tabuleiro->normalizedTime(), 1.f);
    EXPECT_TRUE(jogo::animador(gc().botaoCompartilharCenario)->enabled);
    // The first frame still ends in the preparing state, but play must follow within three frames
    // instead of after the usual entry of over a second.
    EXPECT_EQ(gc().EstadoAtual, Estado::PreparandoTabuleiro);
    EXPECT_TRUE(g.runUntilState(Estado::Jogando, 3 * GameHarness::kFrame));
}

// Score 37, best 120, money 480, price 180, a deleted waiting 3, waiting
// piece 2, three pieces.
const std::string kJogoSalvo = "0/1/3/37/120/480/180/3/2/&1|-0.62|-2.22|0&3|0|-2.845|0&2|0.62|-2.22|0";

// A later launch with this saved-game text in the store.
GameSetup comJogoSalvo(std::string texto) {
    // Best score 100 and money 999 differ on purpose from the 120 and 480 in kJogoSalvo, so a test
    // can tell whether a shown value came from the store or from the saved game.
    return {.prefs = [texto](plat::Preferences& p) {
        p.setFloat("SensibilidadeAcelerometro", 1);
        p.setInt("MelhorPontuacao", 100);
        p.setInt("Dinheiro", 999);
        p.setInt("PartidasJogadas", 4);
        p.setString("JogoSalvo", texto);
    }};
}

TEST_F(StartupTest, ASavedGameResumesAtOnceWithItsPiecesWhereTheyStood) {
    GameHarness& g = start(comJogoSalvo(kJogoSalvo));
    g.frames(1);
    GC& c = gc();
    EXPECT_EQ(c.EstadoAtual, Estado::Jogando);
    // Resuming does not count as another game played; a new game would have made this 5.
    EXPECT_EQ(g.prefs().getInt("PartidasJogadas"), 4);
    EXPECT_EQ(c.pontuacao, 37);
    // The third field of the saved text; the second one, 1, comes back as
    // vezesBotaoRecompensaApareceu.
    EXPECT_EQ(c.numeroMaisBaixo, 3);
    EXPECT_EQ(c.vezesBotaoRecompensaApareceu, 1);
    EXPECT_EQ(jogo::texto(c.pontuacaoTela), "37");
    EXPECT_EQ(jogo::texto(c.melhorPontuacaoTela), "120");  // as shown when saved
    EXPECT_EQ(jogo::texto(c.dinheiroTela), "480");  // as shown when saved, not the store's 999
    EXPECT_EQ(jogo::texto(c.valorDeletar), "180");
    EXPECT_EQ(valorEsperando(c), 2);
    EXPECT_EQ(c.ultimoNovoLosango, 3);  // the next draw still avoids the value deleted before the save
    // The waiting piece is held kinematic, while the pieces on the board, checked below, are back
    // under physics.
    EXPECT_TRUE(jogo::corpo(c.novoLosango)->isKinematic());

    const std::vector<plat::ObjRef> pecas = g.pieces();
    ASSERT_EQ(pecas.size(), 3u);
    const int valores[] = {1, 3, 2};
    const plat::Vec3 lugares[] = {{-0.62f, -2.22f, 0}, {0, -2.845f, 0}, {0.62f, -2.22f, 0}};
    for (size_t i = 0; i < pecas.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(GC::ValorDe(pecas[i]), valores[i]);
        EXPECT_EQ(pecas[i]->position(), lugares[i]);
        EXPECT_FALSE(jogo::corpo(pecas[i])->isKinematic());
        // Values start at 1 and the colour table at 0, hence the minus one.
        EXPECT_EQ(jogo::sprite(jogo::filho(pecas[i], "CorFundo"))->color, c.coresLosangos[size_t(valores[i] - 1)]);
        EXPECT_GE(jogo::animador(pecas[i])->normalizedTime(), 1.f);  // shown without the appearing animation
    }

    // Saving straight away writes back the very same text.
    c.SalvarJogo(true);
    EXPECT_EQ(g.prefs().getString("JogoSalvo"), kJogoSalvo);
}

TEST_F(StartupTest, ABadPieceEntryCostsOnlyThatPiece) {
    // The capture has to exist before the launch, since the messages are written while the saved
    // game loads.
    LogCapturado log;
    // Entries are counted from 1, so the two added ones are 4 and 5. Entry 4 has three parts where
    // value, x, y and z are needed; entry 5 has all four and is refused for what they hold.
    GameHarness& g = start(comJogoSalvo(kJogoSalvo + "&1|-0.5|-3.2&7|-4.65|0|0"));
    g.frames(1);
    EXPECT_EQ(gc().EstadoAtual, Estado::Jogando);
    EXPECT_EQ(gc().pontuacao, 37);
    EXPECT_EQ(g.pieces().size(), 3u);
    EXPECT_TRUE(log.contem("piece entry 4 dropped"));
    EXPECT_TRUE(log.contem("piece entry 5 dropped"));
}

TEST_F(StartupTest, ABrokenSavedGameIsDiscardedForANewGame) {
    // The first text lacks the slash that closes its ninth field, the second has 99 as the waiting
    // piece, and the third has no fields at all.
    const std::string quebrados[] = {"0/1/3/37/120/480/180/0/2", "0/1/3/37/120/480/180/0/99/", "garbage"};
    for (const std::string& texto : quebrados) {
        SCOPED_TRACE(texto);
        // A new capture for each case keeps a message from an earlier one from satisfying the
        // check.
        LogCapturado log;
        GameHarness& g = start(comJogoSalvo(texto));
        g.frames(1);
        EXPECT_TRUE(log.contem("saved game discarded"));
        EXPECT_EQ(g.prefs().getString("JogoSalvo"), "");
        // The text is emptied in the file as well, so the next launch does not meet it again.
        EXPECT_EQ(plat::Preferences(g.prefsPath()).getString("JogoSalvo"), "");
        EXPECT_EQ(gc().EstadoAtual, Estado::PreparandoTabuleiro);
        EXPECT_EQ(gc().pontuacao, 0);
        EXPECT_TRUE(g.pieces().empty());
        EXPECT_FALSE(gc().novoLosango);
        // Money and best score come from the store, so nothing of the discarded text reaches the
        // new game, which counts as the fifth one played.
        EXPECT_EQ(jogo::texto(gc().dinheiroTela), "999");
        EXPECT_EQ(jogo::texto(gc().melhorPontuacaoTela), "100");
        EXPECT_EQ(g.prefs().getInt("PartidasJogadas"), 5);
        EXPECT_TRUE(g.runUntilState(Estado::Jogando, 1.5));
    }
}

}  // namespace
