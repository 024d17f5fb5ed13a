// What the player reads, rendered headless at scripted moments in both
// languages: no two texts overprint or touch, no pop-up's highlight covers
// a text, every label stays a margin inside its button and clear of its
// icon, numbers stay readable in delete mode, and the game-over screen marks a
// new best. Each moment's screenshot is left in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/screenshot.h"
#include "core/scene_access.h"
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
// Pixels of clear space a text keeps from other texts and from its button's edge.
constexpr float kMargem = 4;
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

// The screen box of an object's sprite, through its frame (scale included).
plat::LabelBox caixaSprite(const plat::render::View& view, ObjRef o) {
    const plat::SpriteRenderer* sr = jogo::sprite(o);
    const plat::render::Affine f = view.frame(*o);
    const float hx = (std::fabs(f.ax.x) * sr->size.x + std::fabs(f.ay.x) * sr->size.y) / 2;
    const float hy = (std::fabs(f.ax.y) * sr->size.x + std::fabs(f.ay.y) * sr->size.y) / 2;
    return {o, f.origin.x - hx, f.origin.y - hy, f.origin.x + hx, f.origin.y + hy};
}
plat::LabelBox crescida(plat::LabelBox c, float d) { return {c.object, c.x0 - d, c.y0 - d, c.x1 + d, c.y1 + d}; }

// A label's highlight behind it (a pop-up's colour), when it shows one.
std::optional<ObjRef> destaque(ObjRef rotulo) {
    for (ObjRef f : rotulo->children())
        if (f->activeInHierarchy() && jogo::sprite(f)) return f;
    return std::nullopt;
}

// The painted body of a button: its own sprite, or its child "Corpo"'s or "Fundo"'s.
std::optional<ObjRef> corpo(ObjRef botao) {
    for (ObjRef c : {botao, jogo::filho(botao, "Corpo"), jogo::filho(botao, "Fundo")})
        if (c && jogo::sprite(c)) return c;
    return std::nullopt;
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

    // The frame's checks: texts and their highlights apart with a margin,
    // labels inside their buttons with a margin.
    void verificar(vantorel::test::GameHarness& g, const std::string& momento) {
        SCOPED_TRACE(momento + " (" + GetParam() + ")");
        const std::vector<plat::LabelBox> caixas = plat::labelBoxes(g.scene(), g.engine().mainCamera(), kW, kH);
        const plat::Camera* cam = g.engine().mainCamera()->getComponent<plat::Camera>();
        const plat::render::View view(*cam, plat::render::letterbox(kW, kH));
        auto nome = [](ObjRef o) { return caminho(o) + " '" + jogo::texto(o) + "'"; };
        for (size_t i = 0; i < caixas.size(); ++i)
            for (size_t j = 0; j < caixas.size(); ++j) {
                if (j > i) {
                    EXPECT_FALSE(crescida(caixas[i], kMargem).overlaps(caixas[j]))
                        << nome(caixas[i].object) << " overprints or touches " << nome(caixas[j].object);
                }
                if (std::optional<ObjRef> d = destaque(caixas[i].object); d && j != i) {
                    EXPECT_FALSE(crescida(caixaSprite(view, *d), kMargem).overlaps(caixas[j]))
                        << "the highlight of " << nome(caixas[i].object) << " covers " << nome(caixas[j].object);
                }
            }
        for (const plat::LabelBox& c : caixas)
            EXPECT_TRUE(c.x0 >= kMargem && c.x1 <= kW - kMargem && c.y0 >= 0 && c.y1 <= kH)
                << nome(c.object) << " runs off the screen";
        for (const plat::LabelBox& c : caixas) {
            // A label centred on its button belongs inside it; a price beside one does not.
            const std::optional<ObjRef> pintado = corpo(c.object->parent());
            if (!jogo::colisor(c.object->parent()) || !pintado) continue;
            const plat::LabelBox b = crescida(caixaSprite(view, *pintado), -kMargem);
            const float cx = (c.x0 + c.x1) / 2, cy = (c.y0 + c.y1) / 2;
            if (cx < b.x0 || cx > b.x1 || cy < b.y0 || cy > b.y1) continue;
            EXPECT_TRUE(c.x0 >= b.x0 && c.x1 <= b.x1 && c.y0 >= b.y0 && c.y1 <= b.y1)
                << nome(c.object) << " leaves its button or touches its edge";
            ObjRef icone = jogo::filho(c.object->parent(), "Icone");
            if (icone && jogo::sprite(icone)) {
                EXPECT_FALSE(crescida(c, kMargem).overlaps(caixaSprite(view, icone)))
                    << nome(c.object) << " runs into its button's icon";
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

TEST_P(Layout, TheAdvertScreenFitsItsTexts) {
    vantorel::test::GameHarness g({.prefs = jogo({}, 2, 1)});
    g.seconds(1.5);
    g.gc().CarregarPropagandaBotao();
    ASSERT_TRUE(g.runUntil([&] { return g.find("AnuncioTelaCheia")->activeSelf(); }, 3));
    g.frames(1);
    verificar(g, "advert");
    fotografar(g, "advert");
}

INSTANTIATE_TEST_SUITE_P(Languages, Layout, ::testing::Values("en", "pt"));

}  // namespace
