// The end of a game, restarts and the shake, played headless: through the
// real executable ($VANTOREL_BIN) with a stored game, a script and the state
// it writes, and frame by frame in the same scene where the state file does
// not show enough (screen labels, wall and camera positions, the hint).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "core/scene_access.h"
#include "e2e/headless_run.h"
#include "platform/prefs/preferences.h"
#include "support/game_fixture.h"

namespace {

using nlohmann::json;
using vantorel::test::GameHarness;
using vantorel::test::GameSetup;

// The field's 18 cells, column by column from the head down, with their
// values: no three touching pieces are equal, and the heads of columns B and
// C hold a pair of 3s.
struct Celula {
    const char *x, *y;
    int valor;
};
const Celula kCampo[] = {
    {"-1.24", "0.905", 1}, {"-1.24", "-0.345", 1}, {"-1.24", "-1.595", 1}, {"-1.24", "-2.845", 1},
    {"-0.62", "0.28", 3},  {"-0.62", "-0.97", 2},  {"-0.62", "-2.22", 2},
    {"0", "0.905", 3},     {"0", "-0.345", 1},     {"0", "-1.595", 1},     {"0", "-2.845", 1},
    {"0.62", "0.28", 2},   {"0.62", "-0.97", 2},   {"0.62", "-2.22", 2},
    {"1.24", "0.905", 1},  {"1.24", "-0.345", 1},  {"1.24", "-1.595", 1},  {"1.24", "-2.845", 1},
};

// The saved pieces: every cell but one.
std::string campoSem(const std::string& x, const std::string& y) {
    std::string s;
    for (const Celula& c : kCampo)
        if (c.x != x || c.y != y) s += "&" + std::to_string(c.valor) + "|" + c.x + "|" + c.y + "|0";
    return s;
}

// A stored game of score 300 with a best of 200 on screen.
struct Partida {
    int dinheiro = 2000;     // on the money display and in "Dinheiro"
    int melhor = 200;        // "MelhorPontuacao"
    int esperando = 2;       // the waiting piece
    std::string campo = campoSem("-1.24", "0.905");  // column A's head is free
    int pontos = 300;
    int partidas = 3;

    void gravar(plat::Preferences& p) const {
        p.setInt("Dinheiro", dinheiro);
        p.setInt("MelhorPontuacao", melhor);
        p.setInt("PartidasJogadas", partidas);
        p.setInt("Som", 1);
        p.setInt("Vibrar", 1);
        p.setInt("FPS", 60);
        p.setFloat("SensibilidadeAcelerometro", 1);
        p.setString("JogoSalvo", "0/0/3/" + std::to_string(pontos) + "/200/" + std::to_string(dinheiro) + "/1500/0/" +
                                     std::to_string(esperando) + "/" + campo);
    }
};

// Drops the waiting piece into column A: the 18th piece.
constexpr const char* kLancarEmA = "1.5 down -1.24 0\n1.6 up -1.24 0\n";

class EndgameRun : public vantorel::test::HeadlessRunTest {
protected:
    // One run from the stored game, `segundos` long, with the script.
    vantorel::test::HeadlessRun correr(const Partida& partida, double segundos, const std::string& roteiro = "") {
        return correrHeadless([&](plat::Preferences& p) { partida.gravar(p); }, roteiro, segundos);
    }
};

int preferencia(const json& estado, const char* chave) { return estado["prefs"]["int"].value(chave, 0); }
std::string jogoSalvo(const json& estado) { return estado["prefs"]["text"].value("JogoSalvo", ""); }
int mostrado(const json& estado, const char* display) { return std::stoi(estado["displays"][display].get<std::string>()); }
// Best score, money, price and score as shown.
std::vector<std::string> mostradores(const json& estado) {
    std::vector<std::string> v;
    for (const char* d : {"best", "money", "price", "score"}) v.push_back(estado["displays"][d]);
    return v;
}
using Textos = std::vector<std::string>;

TEST_F(EndgameRun, EighteenthPieceEndsTheGameWithTenTimesTheScoreAndNoSavedGame) {
    const struct {
        int melhorAntes, melhorDepois;
    } casos[] = {{200, 300}, {299, 300}, {300, 300}, {301, 301}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.melhorAntes);
        Partida partida;
        partida.melhor = c.melhorAntes;
        const json antes = correr(partida, 1.55, kLancarEmA).estado;
        EXPECT_EQ(antes["estado"], "Jogando");
        EXPECT_EQ(antes["pecas"].size(), 17u);

        const json fim = correr(partida, 4, kLancarEmA).estado;
        EXPECT_EQ(fim["estado"], "FimDeJogo");
        EXPECT_EQ(fim["pecas"].size(), 18u);
        EXPECT_EQ(preferencia(fim, "Dinheiro"), 2000 + 10 * 300);
        EXPECT_EQ(preferencia(fim, "MelhorPontuacao"), c.melhorDepois);
        EXPECT_EQ(jogoSalvo(fim), "");
    }
}

TEST_F(EndgameRun, SeventeenPiecesEndEarlyOnlyWithoutAnAffordableDeletionOrAFit) {
    const struct {
        const char* caso;
        int dinheiro, esperando;
        bool termina, sondou;
    } casos[] = {
        {"no money, no fit", 5, 2, true, true},
        {"a 3 on top of column A joins the pair of 3s", 5, 3, false, true},
        {"a deletion is affordable", 2000, 2, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Partida partida;
        partida.dinheiro = c.dinheiro;
        partida.esperando = c.esperando;
        const vantorel::test::HeadlessRun e = correr(partida, 3);
        EXPECT_EQ(e.estado["estado"], c.termina ? "FimDeJogo" : "Jogando");
        EXPECT_EQ(e.estado["pecas"].size(), 17u);
        EXPECT_EQ(preferencia(e.estado, "Dinheiro"), c.dinheiro + (c.termina ? 3000 : 0));
        EXPECT_EQ(jogoSalvo(e.estado).empty(), c.termina);
        // The column tops A to E; column A's is its second cell.
        EXPECT_EQ(e.saida.find("1  3  3  2  1\n") != std::string::npos, c.sondou) << e.saida;
    }
}

TEST_F(EndgameRun, RestartFromTheGameOverScreenCountsToTheAwardAndStartsAFreshGame) {
    const std::string roteiro = std::string(kLancarEmA) + "4 tap botaoReiniciarGameOver\n";
    const json contando = correr(Partida{}, 7, roteiro).estado;
    EXPECT_EQ(contando["estado"], "Reiniciando");
    EXPECT_EQ(contando["pecas"].size(), 0u);  // the floor opened and the field ran empty
    EXPECT_EQ(preferencia(contando, "Reiniciando"), 1);
    EXPECT_GT(mostrado(contando, "best"), 200);
    EXPECT_LT(mostrado(contando, "best"), 300);
    EXPECT_GT(mostrado(contando, "money"), 2000);
    EXPECT_LT(mostrado(contando, "money"), 5000);
    EXPECT_LT(mostrado(contando, "score"), 300);

    const json novo = correr(Partida{}, 12, roteiro).estado;
    EXPECT_EQ(novo["estado"], "Jogando");
    EXPECT_FALSE(novo["novoLosango"].is_null());
    EXPECT_EQ(novo["pecas"].size(), 0u);
    EXPECT_EQ(mostradores(novo), (Textos{"300", "5000", "10", "0"}));
    EXPECT_EQ(preferencia(novo, "Reiniciando"), 0);
    EXPECT_EQ(preferencia(novo, "PartidasJogadas"), 4);
    EXPECT_EQ(preferencia(novo, "Dinheiro"), 5000);
    EXPECT_EQ(jogoSalvo(novo), "");
}

TEST_F(EndgameRun, RestartFromThePauseScreenAwardsNothing) {
    Partida partida;
    partida.dinheiro = 480;
    partida.melhor = 300;
    partida.pontos = 250;
    partida.campo = "";
    const std::string roteiro = "1 tap botaoPause\n1.5 tap botaoResetar\n";
    const json pausado = correr(partida, 1.2, roteiro).estado;
    EXPECT_EQ(pausado["estado"], "Pausado");

    // 1 s after the button the field is empty, then the waiting piece closes
    // for 0.4 s; the count-down then runs 2 s.
    const json meio = correr(partida, 3.9, roteiro).estado;
    EXPECT_EQ(meio["estado"], "Reiniciando");
    EXPECT_NEAR(mostrado(meio, "score"), 125, 10);
    EXPECT_NEAR(mostrado(meio, "price"), 605, 50);
    EXPECT_EQ(meio["displays"]["money"], "480");
    EXPECT_EQ(jogoSalvo(meio), "");

    const json novo = correr(partida, 5.2, roteiro).estado;
    EXPECT_EQ(novo["estado"], "Jogando");
    EXPECT_EQ(mostradores(novo), (Textos{"300", "480", "10", "0"}));
    EXPECT_EQ(preferencia(novo, "Dinheiro"), 480);
    EXPECT_EQ(preferencia(novo, "MelhorPontuacao"), 300);
    EXPECT_EQ(preferencia(novo, "Reiniciando"), 0);
    EXPECT_EQ(preferencia(novo, "PartidasJogadas"), 4);
}

// Frame by frame in the same scene.
GameSetup jogoGuardado(const Partida& partida) {
    GameSetup s;
    s.prefs = [partida](plat::Preferences& p) { partida.gravar(p); };
    return s;
}

TEST(EndgameFrames, GameOverScreenCountsTheAwardUpForTwoAndAHalfSeconds) {
    GameHarness g(jogoGuardado(Partida{}));
    g.seconds(1.5);
    g.drop(-1.24f);
    ASSERT_TRUE(g.runUntilState(Estado::FimDeJogo, 5));
    std::vector<std::string> textos;
    for (int f = 0; f < 3 * 60; ++f) {
        g.frames(1);
        textos.push_back(jogo::texto(g.gc().dinheiroTelaGameOver));
    }
    int anterior = 0;
    for (const std::string& t : textos) {
        ASSERT_EQ(t.front(), '+');
        const int v = std::stoi(t.substr(1));
        EXPECT_GE(v, anterior);
        anterior = v;
    }
    EXPECT_NE(textos[60 * 2], "+3000");  // at 2 s of the count-up it is not there yet
    EXPECT_NEAR(std::stoi(textos[75 - 1].substr(1)), 1500, 30);
    for (size_t i = 151; i < textos.size(); ++i) EXPECT_EQ(textos[i], "+3000") << i;
    EXPECT_EQ(jogo::estaVazio(g.gc().gameOverTela), false);  // the screen is open
}

TEST(EndgameFrames, RestartCountDownTakesTwoSecondsAndTheNewGameSkipsTheEntry) {
    Partida partida;
    partida.pontos = 250;
    partida.campo = "";
    GameHarness g(jogoGuardado(partida));
    g.seconds(1);
    ASSERT_TRUE(g.tap("botaoPause"));
    ASSERT_TRUE(g.tap("botaoResetar"));
    ASSERT_TRUE(g.runUntil([&] { return g.gc().reiniciando; }, 3));
    const long long recargas = g.engine().reloadCount();
    int quadros = 0;
    while (g.engine().reloadCount() == recargas && quadros < 5 * 60) {
        g.frames(1);
        ++quadros;
    }
    EXPECT_NEAR(quadros / 60.0, 2.0, 3.0 / 60);
    // The fresh controller plays at once: no entry animation, no 1.3 s wait.
    EXPECT_TRUE(g.runUntilState(Estado::Jogando, 3.0 / 60));
    EXPECT_EQ(g.prefs().getInt("Reiniciando"), 0);
    EXPECT_EQ(g.prefs().getInt("PartidasJogadas"), 4);
    EXPECT_EQ(g.gc().pontuacao, 0);
}

TEST(EndgameFrames, PhoneShakeMovesWallsAndCameraInStrokesAndBothReturnExactlyToRest) {
    GameHarness g(jogoGuardado(Partida{}));
    g.seconds(1.5);
    GameControllerClassicMode& gc = g.gc();
    ASSERT_EQ(gc.EstadoAtual, Estado::Jogando);
    const plat::Vec3 restoLimites = gc.limites->localPosition(), restoCamera = gc.cameraPrincipal->localPosition();
    std::vector<plat::Vec3> antes;
    for (plat::ObjRef p : g.pieces()) antes.push_back(p->position());

    g.shake({0, -2.5f, 0});  // 6.25 g squared: a phone shake of strength 6
    EXPECT_TRUE(gc.balancouCelular);
    int viradas = 0;
    float maiorDesvio = 0, pecaMaisMovida = 0;
    plat::Vec3 passoAnterior{};
    for (int f = 0; f < 90; ++f) {
        const plat::Vec3 l0 = gc.limites->localPosition();
        g.frames(1);
        const plat::Vec3 l = gc.limites->localPosition(), c = gc.cameraPrincipal->localPosition();
        const plat::Vec3 passo = l - l0;
        if (passo.x * passoAnterior.x < 0 || passo.y * passoAnterior.y < 0) ++viradas;
        if (passo.sqrLength() > 0) passoAnterior = passo;
        maiorDesvio = std::max(maiorDesvio, (l - restoLimites).length());
        // The view makes the opposite move at 40 %.
        EXPECT_NEAR(c.x - restoCamera.x, -0.4f * (l.x - restoLimites.x), 1e-4) << f;
        EXPECT_NEAR(c.y - restoCamera.y, -0.4f * (l.y - restoLimites.y), 1e-4) << f;
        const std::vector<plat::ObjRef> pecas = g.pieces();
        for (size_t i = 0; i < pecas.size() && i < antes.size(); ++i)
            pecaMaisMovida = std::max(pecaMaisMovida, (pecas[i]->position() - antes[i]).length());
        for (plat::ObjRef p : pecas) {
            ASSERT_GT(p->position().y, -3.5f) << f;  // nothing went through the floor
            ASSERT_LT(std::fabs(p->position().x), 1.9f) << f;
        }
    }
    EXPECT_GE(viradas, 4);  // six strokes, each on a new diagonal
    EXPECT_GT(maiorDesvio, 0.2f);
    EXPECT_GT(pecaMaisMovida, 0.02f);  // the walls pushed the pile
    EXPECT_EQ(gc.limites->localPosition(), restoLimites);
    EXPECT_EQ(gc.cameraPrincipal->localPosition(), restoCamera);
    EXPECT_FALSE(gc.balancouCelular);
    EXPECT_EQ(gc.excluidos->childCount(), 0);
}

TEST(EndgameFrames, ShakeHintAppearsAfterThreeSecondsOfRestOnlyWithEveryHeadBlocked) {
    const struct {
        const char* caso;
        std::string campo;
        bool mostra;
    } casos[] = {{"column B's middle cell empty", campoSem("-0.62", "-0.97"), true},
                 {"column A's head free", campoSem("-1.24", "0.905"), false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Partida partida;
        partida.campo = c.campo;
        GameHarness g(jogoGuardado(partida));
        g.frames(1);
        // A wedged pile: the test holds every piece where it was stored.
        g.gc().AtivarGravidadePecas(false);
        auto dica = [&] { return jogo::animador(g.gc().shakeTela)->getBool("fade"); };
        g.seconds(3.9);
        EXPECT_FALSE(dica());
        g.seconds(0.2);  // the check scheduled at the start-up ran at 4 s
        EXPECT_EQ(dica(), c.mostra);
        if (!c.mostra) continue;
        g.seconds(1);
        EXPECT_FALSE(jogo::estaVazio(g.gc().shakeTela));  // the hint screen is up
        g.shake({0, -3, 0});
        EXPECT_FALSE(dica());
    }
}

}  // namespace
