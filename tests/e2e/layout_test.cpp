// What the player reads, rendered headless at scripted moments in both
// languages: no two texts overprint, no label spills out of its button,
// numbers stay readable in delete mode, and the game-over screen marks a
// new best. Each moment's screenshot is left in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/screenshot.h"
#include "core/cena.h"
#include "platform/i18n/translate.h"
#include "platform/render/offscreen.h"
#include "platform/render/view.h"
#include "scene/field_geometry.h"
#include "support/game_fixture.h"

namespace {

using plat::Color32;
using plat::ObjRef;
using conteudo::campo::kCelulasAltas;
using conteudo::campo::kCelulasBaixas;
using conteudo::campo::kColunasX;

constexpr int kW = 540, kH = 960;
constexpr float kFundo = kCelulasAltas[3], kAcimaDoFundo = kCelulasAltas[2], kFundoBaixo = kCelulasBaixas[2];

struct Peca {
    int valor;
    float x, y;
};

// A stored game at the start of a turn.
std::function<void(plat::Preferences&)> jogo(std::vector<Peca> campo, int limite, int esperando, int melhor = 0) {
    return [=](plat::Preferences& p) {
        std::ostringstream s;
        s << "0/0/" << limite << "/0/" << melhor << "/500/10/0/" << esperando << "/";
        for (const Peca& c : campo) s << "&" << c.valor << "|" << c.x << "|" << c.y << "|0";
        p.setInt("Som", 1);
        p.setInt("Vibrar", 1);
        p.setInt("FPS", 60);
        p.setInt("Dinheiro", 500);
        p.setInt("MelhorPontuacao", melhor);
        p.setFloat("SensibilidadeAcelerometro", 1);
        p.setString("JogoSalvo", s.str());
    };
}

// Every value of the colour table once on the field's 18 cells: nothing merges.
std::vector<Peca> todosOsValores() {
    std::vector<Peca> campo;
    int v = 1;
    for (size_t c = 0; c < kColunasX.size(); ++c) {
        const bool alta = c % 2 == 0;
        for (float y : alta ? std::vector<float>(kCelulasAltas.begin(), kCelulasAltas.end())
                            : std::vector<float>(kCelulasBaixas.begin(), kCelulasBaixas.end()))
            campo.push_back({v++, kColunasX[c], y});
    }
    return campo;
}

double luminancia(Color32 c) {
    auto lin = [](uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double contraste(Color32 a, Color32 b) {
    const double x = luminancia(a) + 0.05, y = luminancia(b) + 0.05;
    return std::max(x, y) / std::min(x, y);
}
Color32 pixel(const plat::RgbImage& img, int x, int y) {
    const uint8_t* p = &img.pixels[(size_t(y) * size_t(img.width) + size_t(x)) * 3];
    return {p[0], p[1], p[2], 255};
}

std::string caminho(ObjRef o) {
    std::string c = o->name();
    for (ObjRef p = o->parent(); p; p = p->parent()) c = p->name() + "/" + c;
    return c;
}

class Layout : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_TRUE(plat::setLanguage(GetParam())); }
    void TearDown() override { plat::setLanguage("en"); }

    // The frame's checks: texts apart, labels inside their buttons.
    void verificar(vantorel::test::GameHarness& g, const std::string& momento) {
        SCOPED_TRACE(momento + " (" + GetParam() + ")");
        const std::vector<plat::LabelBox> caixas = plat::labelBoxes(g.scene(), g.engine().mainCamera(), kW, kH);
        for (size_t i = 0; i < caixas.size(); ++i)
            for (size_t j = i + 1; j < caixas.size(); ++j)
                EXPECT_FALSE(caixas[i].overlaps(caixas[j]))
                    << caminho(caixas[i].object) << " '" << jogo::texto(caixas[i].object) << "' overprints "
                    << caminho(caixas[j].object) << " '" << jogo::texto(caixas[j].object) << "'";
        const plat::Camera* cam = g.engine().mainCamera()->getComponent<plat::Camera>();
        const plat::render::View view(*cam, plat::render::letterbox(kW, kH));
        for (const plat::LabelBox& c : caixas) {
            // A label centred on its button belongs inside it; a price beside one does not.
            const plat::BoxCollider2D* botao = jogo::colisor(c.object->parent());
            if (!botao) continue;
            const plat::Bounds2D b = botao->bounds();
            const SDL_FPoint a = view.toScreen({b.min.x, b.max.y, 0}), z = view.toScreen({b.max.x, b.min.y, 0});
            const float cx = (c.x0 + c.x1) / 2, cy = (c.y0 + c.y1) / 2;
            if (cx < a.x || cx > z.x || cy < a.y || cy > z.y) continue;
            EXPECT_TRUE(c.x0 >= a.x && c.x1 <= z.x && c.y0 >= a.y && c.y1 <= z.y)
                << caminho(c.object) << " '" << jogo::texto(c.object) << "' leaves its button";
            ObjRef icone = jogo::filho(c.object->parent(), "Icone");
            if (const plat::SpriteRenderer* sr = icone ? jogo::sprite(icone) : nullptr) {
                const plat::Vec3 p = icone->position();
                const SDL_FPoint i0 = view.toScreen({p.x - sr->size.x / 2, p.y + sr->size.y / 2, 0});
                const SDL_FPoint i1 = view.toScreen({p.x + sr->size.x / 2, p.y - sr->size.y / 2, 0});
                EXPECT_FALSE(c.overlaps({icone, i0.x, i0.y, i1.x, i1.y}))
                    << caminho(c.object) << " '" << jogo::texto(c.object) << "' runs into its button's icon";
            }
        }
    }
    plat::RgbImage fotografar(vantorel::test::GameHarness& g, const std::string& momento) {
        const std::filesystem::path pasta = std::filesystem::path(std::getenv("VANTOREL_BIN")).parent_path() / "screenshots";
        std::filesystem::create_directories(pasta);
        EXPECT_TRUE(app::writeScreenshot(g.engine(), (pasta / (momento + "-" + GetParam() + ".png")).string()));
        return plat::renderOffscreen(g.scene(), g.engine().mainCamera(), kW, kH);
    }
    // Checks every few frames until the field is at rest again.
    void acompanharTurno(vantorel::test::GameHarness& g, const std::string& momento, float coluna) {
        g.seconds(0.5);
        g.drop(coluna);
        int mais = 0;
        for (int f = 0; f < 360 && !(f > 30 && g.gc().EstadoAtual == Estado::Jogando); f += 5) {
            g.frames(5);
            verificar(g, momento + " frame " + std::to_string(f));
            int vivos = 0;
            for (ObjRef r : g.scene().roots()) vivos += r->activeSelf() && r->name() == "instaciaPontuacaoGanha";
            if (vivos > mais) {
                mais = vivos;
                fotografar(g, momento);
            }
        }
        EXPECT_GE(mais, 2) << "the turn showed no pile of pop-ups to check";
    }
};

// Every piece rests on the floor, the wall or two pieces that outlast it, so
// nothing moves before the launch. The 1 launched into the empty right
// column merges the 1s into the one beside the 2s, the 2s merge into the one
// beside the 3s, and the 3s into a 4: a chain reaching x3.
TEST_P(Layout, AMergeChainKeepsItsPopUpsApart) {
    vantorel::test::GameHarness g({.prefs = jogo({{3, kColunasX[0], kFundo},
                                                  {3, kColunasX[0], kAcimaDoFundo},
                                                  {2, kColunasX[1], kFundoBaixo},
                                                  {2, kColunasX[2], kFundo},
                                                  {1, kColunasX[2], kAcimaDoFundo},
                                                  {1, kColunasX[3], kFundoBaixo}},
                                                 2, 1)});
    acompanharTurno(g, "chain", kColunasX[4]);
    EXPECT_EQ(g.gc().pontuacao, 3 * 1 * 1 + 3 * 2 * 2 + 3 * 3 * 3);
    ASSERT_EQ(g.pieces().size(), 1u);
    EXPECT_EQ(GameControllerClassicMode::ValorDe(g.pieces()[0]), 4);
}

// Three 5s make a 6 on the left: the floor opens and the fallen pieces score.
TEST_P(Layout, AHoleOpeningKeepsItsPopUpsApart) {
    vantorel::test::GameHarness g(
        {.prefs = jogo({{3, kColunasX[0], kFundo}, {5, kColunasX[2], kFundo}, {5, kColunasX[1], kFundoBaixo}}, 5, 5)});
    acompanharTurno(g, "hole", kColunasX[0]);
}

// The marker sits beside the number: each piece's number keeps its pixels
// and a contrast of 3:1 against the piece's colour.
TEST_P(Layout, DeleteModeLeavesEveryNumberReadable) {
    std::vector<Peca> campo = todosOsValores();
    campo.pop_back();  // a full field would end the game
    vantorel::test::GameHarness g({.prefs = jogo(campo, 5, 1)});
    g.seconds(1.5);
    ASSERT_EQ(g.pieces().size(), 17u);
    for (const Color32& cor : g.gc().coresLosangos) EXPECT_GE(contraste({255, 255, 255, 255}, cor), 3.0);
    const plat::RgbImage antes = plat::renderOffscreen(g.scene(), g.engine().mainCamera(), kW, kH);
    ASSERT_TRUE(g.tap("botaoDeletarPeca"));
    ASSERT_TRUE(g.gc().deletando);
    g.seconds(1.0);
    verificar(g, "delete");
    const plat::RgbImage depois = fotografar(g, "delete");
    const plat::render::View view(*g.engine().mainCamera()->getComponent<plat::Camera>(),
                                  plat::render::letterbox(kW, kH));
    const int meio = int(0.2f * view.pixelsPerUnit);  // the number's square
    for (ObjRef peca : g.pieces()) {
        const int valor = GameControllerClassicMode::ValorDe(peca);
        SCOPED_TRACE("value " + std::to_string(valor));
        const Color32 cor = g.gc().coresLosangos[size_t(valor - 1)];
        const SDL_FPoint c = view.toScreen(peca->position());
        int total = 0, iguais = 0, tinta = 0;
        for (int y = int(c.y) - meio; y <= int(c.y) + meio; ++y)
            for (int x = int(c.x) - meio; x <= int(c.x) + meio; ++x) {
                ++total;
                iguais += pixel(antes, x, y) == pixel(depois, x, y);
                tinta += contraste(pixel(depois, x, y), cor) >= 3.0;
            }
        EXPECT_GT(iguais, total * 95 / 100);
        EXPECT_GT(tinta, total * 3 / 100);
    }
}

TEST_P(Layout, TheGameOverScreenShowsTheScoresAndMarksANewBest) {
    vantorel::test::GameHarness g({.prefs = jogo({{1, kColunasX[0], kFundo}}, 2, 2, 40)});
    g.seconds(1.5);
    g.gc().pontuacao = 57;
    g.gc().ChamarGameOver();
    g.seconds(2.0);
    verificar(g, "game over");
    fotografar(g, "gameover");
    ObjRef conjunto = jogo::filho(g.gc().gameOverTela, "Conjunto");
    EXPECT_EQ(jogo::texto(jogo::filho(conjunto, "PontuacaoFinal")), "57");
    EXPECT_EQ(jogo::texto(jogo::filho(conjunto, "MelhorPontuacaoFinal")), "57");
    EXPECT_TRUE(jogo::filho(conjunto, "NovoRecorde")->activeInHierarchy());
    EXPECT_FALSE(jogo::filho(conjunto, "LegendaMelhor")->activeInHierarchy());
    EXPECT_EQ(jogo::texto(jogo::filho(conjunto, "NovoRecorde")), plat::tr("NEW BEST!"));
    // No continue on offer here (no internet): the label greys with its icon.
    ObjRef continuar = g.gc().botaoContinuarGameOver;
    EXPECT_EQ(jogo::rotulo(jogo::filho(continuar, "Texto"))->color, jogo::sprite(jogo::filho(continuar, 0))->color);
}

TEST_P(Layout, ThePauseScreenFitsItsTexts) {
    vantorel::test::GameHarness g({.prefs = jogo({}, 2, 1)});
    g.device().setAccelerometer(false);  // the slider says it moves nothing here
    g.seconds(1.5);
    ASSERT_TRUE(g.tap("botaoPause"));
    g.seconds(1.0);
    verificar(g, "pause");
    fotografar(g, "pause");
    EXPECT_EQ(jogo::texto(jogo::filho(jogo::filho(g.gc().pauseTela, "Conjunto"), "Titulo")), plat::tr("PAUSE"));
    EXPECT_TRUE(jogo::filho(jogo::filho(g.gc().pauseTela, "CanvasAcelerometro"), "Aviso")->activeInHierarchy());
    ObjRef barra = jogo::filho(g.gc().botaoSom, "Barra");
    EXPECT_FALSE(barra->activeInHierarchy());
    ASSERT_TRUE(g.tap("botaoSom"));  // sound off: a slash across the icon
    EXPECT_TRUE(barra->activeInHierarchy());
    ASSERT_TRUE(g.tap("botaoSom"));
    EXPECT_FALSE(barra->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Languages, Layout, ::testing::Values("en", "pt"));

}  // namespace
