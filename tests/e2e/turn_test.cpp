// Whole turns played headless through the real executable ($VANTOREL_BIN):
// a stored game places the pieces, a script launches or deletes, and the
// state written at the end shows the outcome. What the state file does not
// show (the combo label, the rhythm of impact feedback) is watched frame by
// frame in the same scene.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/scene_access.h"
#include "e2e/headless_run.h"
#include "platform/prefs/preferences.h"
#include "support/game_fixture.h"

namespace {

using nlohmann::json;

struct Peca {
    int valor;
    float x, y;
};

// A stored game at the start of a turn: score, limit, waiting piece, field.
struct Jogo {
    int pontos = 0;
    int limite = 2;
    int esperando = 1;
    std::vector<Peca> campo;
    int dinheiro = 500;

    std::string salvo() const {
        std::ostringstream s;
        s << "0/0/" << limite << "/" << pontos << "/0/" << dinheiro << "/10/0/" << esperando << "/";
        for (const Peca& p : campo) s << "&" << p.valor << "|" << p.x << "|" << p.y << "|0";
        return s.str();
    }
    void gravar(plat::Preferences& p) const {
        p.setInt("Som", 1);
        p.setInt("Vibrar", 1);
        p.setInt("FPS", 60);
        p.setFloat("SensibilidadeAcelerometro", 1);
        p.setInt("Dinheiro", dinheiro);
        p.setString("JogoSalvo", salvo());
    }
};

// A drop over column x at time t.
std::string lancar(double t, float x) {
    std::ostringstream s;
    s << t << " down " << x << " 0\n" << t + 0.1 << " up " << x << " 0\n";
    return s.str();
}
std::string tocar(double t, float x, float y) {
    std::ostringstream s;
    s << t << " down " << x << " " << y << "\n" << t + 0.1 << " up " << x << " " << y << "\n";
    return s.str();
}

constexpr float kColunaX[] = {-1.24f, -0.62f, 0.f, 0.62f, 1.24f};
constexpr float kFundo = -2.845f, kSegunda = -2.22f;

class TurnRun : public vantorel::test::HeadlessRunTest {
protected:
    json jogar(const Jogo& jogo, const std::string& roteiro, double segundos, int semente = 1) {
        return correrHeadless([&](plat::Preferences& p) { jogo.gravar(p); }, roteiro, segundos,
                              {"--seed", std::to_string(semente)})
            .estado;
    }
};

bool temPeca(const json& estado, int valor, float x, float y) {
    for (const json& p : estado["pecas"])
        if (p["valor"] == valor && std::hypot(p["x"].get<float>() - x, p["y"].get<float>() - y) < 0.08f) return true;
    return false;
}

struct Coluna {
    int coluna;
    std::vector<Peca> campo;
    float y;  // where the launched piece comes to rest
};

TEST_F(TurnRun, ALaunchIntoEachColumnRestsInItsLowestFreeCell) {
    const Coluna casos[] = {
        {0, {}, kFundo},
        {1, {{3, kColunaX[0], kFundo}, {4, kColunaX[2], kFundo}}, kSegunda},
        {2, {}, kFundo},
        {3, {{3, kColunaX[2], kFundo}, {4, kColunaX[4], kFundo}}, kSegunda},
        {4, {}, kFundo},
    };
    for (const Coluna& c : casos) {
        SCOPED_TRACE(c.coluna + 1);
        Jogo jogo;
        jogo.campo = c.campo;
        const json fim = jogar(jogo, lancar(0.5, kColunaX[c.coluna]), 3);
        EXPECT_EQ(fim["estado"], "Jogando");
        EXPECT_EQ(fim["pecas"].size(), c.campo.size() + 1);
        EXPECT_TRUE(temPeca(fim, 1, kColunaX[c.coluna], c.y)) << fim["pecas"].dump();
    }
}

TEST_F(TurnRun, ThreeOnesMergeIntoATwoScoringThree) {
    Jogo jogo;
    jogo.campo = {{1, kColunaX[0], kFundo}, {1, kColunaX[2], kFundo}};
    const json fim = jogar(jogo, lancar(0.5, kColunaX[1]), 4);
    EXPECT_EQ(fim["estado"], "Jogando");
    EXPECT_EQ(fim["pontuacao"], 3 * 1 * 1);
    ASSERT_EQ(fim["pecas"].size(), 1u);
    EXPECT_EQ(fim["pecas"][0]["valor"], 2);
    EXPECT_EQ(fim["displays"]["score"], "3");
}

// The 1 launched between two 1s merges them into the one beside the 2s,
// which becomes a 2 and merges on with them in the same turn at combo 2.
const Jogo kCadeia = [] {
    Jogo j;
    j.campo = {{2, kColunaX[0], kFundo}, {1, kColunaX[2], kFundo}, {1, kColunaX[4], kFundo}, {2, kColunaX[1], kSegunda}};
    return j;
}();

TEST_F(TurnRun, AChainScoresItsSecondMergeTwice) {
    const json fim = jogar(kCadeia, lancar(0.5, kColunaX[3]), 5);
    EXPECT_EQ(fim["pontuacao"], 3 * 1 * 1 + 3 * 2 * 2);
    ASSERT_EQ(fim["pecas"].size(), 1u);
    EXPECT_EQ(fim["pecas"][0]["valor"], 3);
}

TEST(TurnScene, AChainShowsTheComboLabel) {
    vantorel::test::GameHarness jogo({.prefs = [](plat::Preferences& p) { kCadeia.gravar(p); }});
    jogo.seconds(0.5);
    jogo.drop(kColunaX[3]);
    ASSERT_TRUE(jogo.runUntil([&] { return bool(jogo.scene().find("Combo")); }, 4));
    EXPECT_EQ(jogo.gc().combo, 2);
    EXPECT_EQ(jogo::texto(jogo::filho(jogo.scene().find("Combo"), "Valor")), "x2");
}

// Three 5s on the left make a 6 there: the left floor opens, and the 6 and
// the 3 beneath the group fall out and score their values.
const Jogo kSeis = [] {
    Jogo j;
    j.limite = 5;
    j.esperando = 5;
    j.campo = {{3, kColunaX[0], kFundo}, {5, kColunaX[2], kFundo}, {5, kColunaX[1], kSegunda}};
    return j;
}();

TEST_F(TurnRun, AMergeToSixOpensTheFloorAndTheFallenPiecesScore) {
    const json fim = jogar(kSeis, lancar(0.5, kColunaX[0]), 6);
    EXPECT_EQ(fim["pontuacao"], 3 * 5 * 1 + 3 + 6);
    EXPECT_EQ(fim["pecas"].size(), 0u);
    EXPECT_EQ(fim["estado"], "Jogando");
}

TEST(TurnScene, AMergeToSixOpensTheHoleOnItsSide) {
    vantorel::test::GameHarness jogo({.prefs = [](plat::Preferences& p) { kSeis.gravar(p); }});
    jogo.seconds(0.5);
    jogo.drop(kColunaX[0]);
    ASSERT_TRUE(jogo.runUntil([&] {
        for (plat::ObjRef p : jogo.pieces())
            if (p->name() == "6") return true;
        return false;
    }, 3));
    const plat::Animator* buracos = jogo::animador(jogo.gc().limites);
    EXPECT_TRUE(buracos->getBool("Esquerdo"));
    EXPECT_FALSE(buracos->getBool("Direito"));
    EXPECT_FALSE(buracos->getBool("Todos"));
}

TEST_F(TurnRun, ADeletionChargesThePriceShown) {
    Jogo jogo;
    jogo.pontos = 37;  // a price of 180 on screen
    jogo.campo = {{4, kColunaX[2], kFundo}};
    const json fim = jogar(jogo, "0.5 tap botaoDeletarPeca\n" + tocar(1.0, 0, kFundo), 3);
    EXPECT_EQ(fim["pecas"].size(), 0u);
    EXPECT_EQ(fim["pontuacao"], 37 + 4);
    EXPECT_EQ(fim["displays"]["money"], "320");
    EXPECT_EQ(fim["prefs"]["int"]["Dinheiro"], 320);
}

// With the limit at 2 the only value left after deleting a waiting 2 is 1,
// whatever the draws.
TEST_F(TurnRun, TheNextPieceAvoidsADeletedWaitingValue) {
    Jogo jogo;
    jogo.esperando = 2;
    jogo.campo = {{4, kColunaX[2], kFundo}};
    for (int semente : {1, 2, 3}) {
        SCOPED_TRACE(semente);
        const json fim = jogar(jogo, "0.5 tap botaoDeletarPeca\n" + tocar(1.0, 0, 2.55f), 3, semente);
        EXPECT_EQ(fim["novoLosango"], 1);
        EXPECT_EQ(fim["pontuacao"], 2);
        EXPECT_EQ(fim["displays"]["money"], "490");
    }
}

// A launch onto a pile of unequal pieces makes many contacts; their strong
// feedback comes at most once every 0.05 s.
TEST(TurnScene, ImpactFeedbackIsRateLimited) {
    Jogo pilha;
    pilha.esperando = 6;
    pilha.campo = {{1, kColunaX[0], kFundo}, {2, kColunaX[2], kFundo}, {3, kColunaX[4], kFundo},
                   {4, kColunaX[1], kSegunda}, {5, kColunaX[3], kSegunda}};
    vantorel::test::GameHarness jogo({.platform = plat::Platform::Android,
                                      .prefs = [&](plat::Preferences& p) { pilha.gravar(p); }});
    auto& android = jogo.android();
    android.setStaticField("android.os.Build$VERSION", "SDK_INT", int32_t(26));
    jogo.seconds(0.5);
    android.clearCalls();
    jogo.drop(kColunaX[2]);
    std::vector<int> quadrosComImpacto;
    for (int quadro = 0; quadro < 150; ++quadro) {
        for (const std::string& chamada : android.calls())
            if (chamada.find("createOneShot(") != std::string::npos) quadrosComImpacto.push_back(quadro);
        android.clearCalls();
        jogo.frames(1);
    }
    ASSERT_FALSE(quadrosComImpacto.empty());
    for (size_t i = 1; i < quadrosComImpacto.size(); ++i)
        EXPECT_GE(quadrosComImpacto[i] - quadrosComImpacto[i - 1], 3) << "frames " << quadrosComImpacto[i - 1]
                                                                        << " and " << quadrosComImpacto[i];
}

}  // namespace
