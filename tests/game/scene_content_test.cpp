// The scene the game is played in: references, names, the lattice, the
// holes, the screens' animator states and the colour table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/scene_access.h"
#include "pieces/piece_layer.h"
#include "platform/render/sprites.h"
#include "platform/scene/ui_slider.h"
#include "scene/colors.h"
#include "scene/field_geometry.h"
#include "scene/sprite_ids.h"
#include "support/game_fixture.h"

namespace {

using vantorel::test::GameHarness;
using vantorel::test::GameSetup;
using vantorel::test::GameTest;
using GC = GameControllerClassicMode;
using plat::ObjRef;

// Adds pieces straight to the field, skipping the launch, so a test picks each value and place
// itself. Both helpers work on whatever game gc() and game() give at that moment, so they are
// called again after a new start().
class SceneContent : public GameTest {
protected:
    // A field piece of value `valor` standing at `lugar`.
    ObjRef peca(int valor, plat::Vec3 lugar) {
        ObjRef p = gc().GerarLosango(valor);
        p->setPosition(lugar);
        p->setParent(gc().pecas);
        return p;
    }
    // Every cell holds a piece; values all differ, so nothing merges. The
    // state keeps the rules out while the physics runs.
    std::vector<ObjRef> campoCheio() {
        // The cells must have been collected before losangosFundo is read, hence the run up to
        // Jogando first. EXPECT is used because a gtest ASSERT cannot return from a function with
        // a result.
        EXPECT_TRUE(game().runUntilState(Estado::Jogando, 3));
        gc().EstadoAtual = Estado::Reiniciando;
        std::vector<ObjRef> pecas;
        // Cell i gets value i + 1, so 18 cells hold 1 to 18 with no two alike. Callers rely on
        // pecas[i] belonging to losangosFundo[i].
        for (size_t i = 0; i < gc().losangosFundo.size(); ++i)
            pecas.push_back(peca(int(i) + 1, gc().losangosFundo[i]->position()));
        return pecas;
    }
};

// Contact reports that reach an object.
class ContaContatos : public plat::BehaviourOf<ContaContatos> {
public:
    void onContactEnter(const plat::Contact2D&) override { ++vezes; }
    int vezes = 0;
};

TEST_F(SceneContent, EveryReferenceIsFilledAndBearsItsFieldName) {
    // Pairs a pointer to member with the object name the scene must give it, so one loop can check
    // both. The list is kept by hand: a reference added to the controller is covered only once it
    // has a row here.
    const std::pair<GC::Obj GC::*, const char*> campos[] = {
        {&GC::losangoProxJogada, "losangoProxJogada"}, {&GC::losangoModel, "losangoModel"},
        {&GC::losangos, "losangos"}, {&GC::limites, "limites"}, {&GC::pecas, "pecas"}, {&GC::fundo, "fundo"},
        {&GC::areaToqueLosangos, "areaToqueLosangos"}, {&GC::nomeJogo, "nomeJogo"},
        {&GC::cameraPrincipal, "cameraPrincipal"}, {&GC::excluidos, "excluidos"}, {&GC::explosao, "explosao"},
        {&GC::explosaoMaior, "explosaoMaior"}, {&GC::ondaChoque, "ondaChoque"}, {&GC::comboLayout, "comboLayout"},
        {&GC::instaciaPontuacaoGanha, "instaciaPontuacaoGanha"},
        {&GC::instaciaDinheiroGasto, "instaciaDinheiroGasto"},
        {&GC::instaciaDinheiroGanho, "instaciaDinheiroGanho"}, {&GC::pontuacaoTela, "pontuacaoTela"},
        {&GC::dinheiroTela, "dinheiroTela"}, {&GC::melhorPontuacaoTela, "melhorPontuacaoTela"},
        {&GC::valorRecompensa, "valorRecompensa"}, {&GC::valorDeletar, "valorDeletar"},
        {&GC::dinheiroTelaPropaganda, "dinheiroTelaPropaganda"}, {&GC::dinheiroTelaGameOver, "dinheiroTelaGameOver"},
        {&GC::pauseTela, "pauseTela"}, {&GC::relogio, "relogio"}, {&GC::gameOverTela, "gameOverTela"},
        {&GC::telaCarregandoPropagandaRecompensa, "telaCarregandoPropagandaRecompensa"},
        {&GC::telaCarregandoPropagandaContinuar, "telaCarregandoPropagandaContinuar"}, {&GC::shakeTela, "shakeTela"},
        {&GC::botaoDeletarPeca, "botaoDeletarPeca"}, {&GC::botaoPause, "botaoPause"}, {&GC::botaoPlay, "botaoPlay"},
        {&GC::botaoResetar, "botaoResetar"}, {&GC::botaoRecompensa, "botaoRecompensa"},
        {&GC::botaoContinuarGameOver, "botaoContinuarGameOver"}, {&GC::botaoAvaliarGameOver, "botaoAvaliarGameOver"},
        {&GC::botaoCompartilharGameOver, "botaoCompartilharGameOver"},
        {&GC::botaoReiniciarGameOver, "botaoReiniciarGameOver"}, {&GC::botaoSom, "botaoSom"},
        {&GC::botaoVibrar, "botaoVibrar"}, {&GC::botaoCompartilharCenario, "botaoCompartilharCenario"},
        {&GC::botaoMaisJogos, "botaoMaisJogos"}, {&GC::botaoFecharPropaganda, "botaoFecharPropaganda"},
        {&GC::efeitosSonoros, "efeitosSonoros"},
    };
    GC& c = gc();
    for (const auto& [campo, nome] : campos) {
        SCOPED_TRACE(nome);
        ASSERT_TRUE(c.*campo);
        EXPECT_EQ((c.*campo)->name(), nome);
    }
    for (const GC::Clip& clip : {c.acClique, c.acClique1, c.acRecompensa, c.acErro, c.acFimDeJogo,
                                 c.acFimDeJogoMelhor, c.acNovaPeca, c.acBotaoRecompensa})
        EXPECT_TRUE(clip);
    EXPECT_GE(c.acColisao.size(), 4u);
    // A turn's chain cannot outlast the field: each merge takes at least two of 18 pieces.
    EXPECT_GE(c.acJuncao.size(), 10u);
    EXPECT_GE(c.acGrave.size(), 10u);
    EXPECT_EQ(game().find("GameController")->getComponent<GC>(), &c);
}

TEST_F(SceneContent, CellsRunColumnByColumnFromEachHeadDown) {
    game().frames(1);  // the start-up collects them
    const std::vector<ObjRef>& cel = gc().losangosFundo;
    ASSERT_EQ(cel.size(), size_t(conteudo::campo::kTotalCelulas));
    // Index of each column's first cell, closed by the total. The gaps give columns of 4, 3, 4, 3
    // and 4 cells, and the final 18 lets cabecas[col + 1] end the fifth column.
    const size_t cabecas[] = {0, 4, 7, 11, 14, 18};
    for (size_t col = 0; col < 5; ++col) {
        SCOPED_TRACE(col);
        for (size_t i = cabecas[col]; i < cabecas[col + 1]; ++i) {
            EXPECT_NEAR(cel[i]->position().x, conteudo::campo::kColunasX[col], 1e-5);
            // The head is left out, as cel[i - 1] would then be the last cell of the column
            // before, or lie before the start for i = 0.
            if (i > cabecas[col]) {
                EXPECT_LT(cel[i]->position().y, cel[i - 1]->position().y);
            }
        }
    }
}

TEST_F(SceneContent, PiecesTouchingFaceToFaceSeeEachOtherThroughTheNeighbourProbe) {
    ASSERT_TRUE(game().runUntilState(Estado::Jogando, 3));
    gc().EstadoAtual = Estado::Reiniciando;
    const std::vector<ObjRef>& cel = gc().losangosFundo;
    ObjRef baixo = peca(1, cel[10]->position());  // bottom of column 3
    peca(2, cel[6]->position());                  // bottom of column 2, up and to the left
    game().frames(1);
    // A piece is turned by 45 degrees, so its up axis points at about (-0.71, 0.71), which is
    // where the neighbour in column 2 stands. The ray starts 1.0 out and ends 0.8 out, so it sees
    // a neighbour only if that piece covers part of this short stretch.
    const plat::Vec3 p = baixo->position(), u = baixo->up();
    // The rules look one unit out along a piece's axis and 0.2 back.
    auto hit = game().engine().physics().raycast((p + u).xy(), (u * -1.f).xy(), 0.2f, jogo::mascaraPecas(game().scene()));
    ASSERT_TRUE(hit);
    // Pieces are named after their value, so "2" is the neighbour; a ray that caught the probing
    // piece would give "1".
    EXPECT_EQ(hit->object->name(), "2");
}

// A one-sided hole must drop at least one piece and keep at least one, whereas AbrirTodos must
// empty the field. The exact number that slides out of one side is left open, since it comes from
// the physics.
TEST_F(SceneContent, AFullFieldStandsInItsCellsAndEachHoleLetsPiecesOut) {
    struct Caso {
        const char* buraco;
        size_t minimoCaido, maximoCaido;
    };
    for (const Caso& caso : {Caso{"AbrirEsquerdo", 1, 17}, Caso{"AbrirDireito", 1, 17}, Caso{"AbrirTodos", 18, 18}}) {
        SCOPED_TRACE(caso.buraco);
        start();
        const std::vector<ObjRef> pecas = campoCheio();
        // Two seconds of physics let the pile settle on the closed floor; a piece that drifts 0.06
        // or more from its cell means the cells and the floor do not fit together.
        game().seconds(2);
        for (size_t i = 0; i < pecas.size(); ++i)
            EXPECT_LT(plat::distance(pecas[i]->position(), gc().losangosFundo[i]->position()), 0.06f) << "cell " << i;
        gc().AbrirBuraco(caso.buraco);
        game().seconds(3);
        const size_t caidos = 18 - game().pieces().size();
        EXPECT_GE(caidos, caso.minimoCaido);
        EXPECT_LE(caidos, caso.maximoCaido);
    }
}

// The teeth of `limites` that stop pieces now, by where they stand: left
// floor, right floor, walls, and the lid over the walls' top.
struct Solidos {
    // The zero defaults let {} stand for a frame with no solid tooth at all. The hole test fills
    // the fields by position, so their order matters, and the defaulted comparison covers all
    // four.
    int chaoEsquerdo = 0, chaoDireito = 0, paredes = 0, tampa = 0;
    bool operator==(const Solidos&) const = default;
};
// Walks the whole tree below o and adds to s, so s has to start at zero. A disabled collider or an
// inactive ancestor keeps an object out of the count, but its children are still visited, since
// each is judged on its own.
void contarSolidos(ObjRef o, Solidos& s) {
    const plat::BoxCollider2D* c = jogo::colisor(o);
    if (c && c->enabled() && o->activeInHierarchy()) {
        const plat::Vec3 p = o->position();
        // Height decides before side: above kParedeAlto is the lid, more than 0.1 above the floor
        // line is a wall, and just the rest is split by the sign of x. At x = 0 a tooth counts as
        // right floor.
        int& n = p.y > conteudo::campo::kParedeAlto    ? s.tampa
                 : p.y > conteudo::campo::kChaoY + 0.1f ? s.paredes
                                                        : (p.x < 0 ? s.chaoEsquerdo : s.chaoDireito);
        ++n;
    }
    for (ObjRef f : o->children()) contarSolidos(f, s);
}

TEST_F(SceneContent, HolesSwitchOffTheirTeethAndCloseBackToVazio) {
    game().frames(1);
    Solidos fechado;
    contarSolidos(gc().limites, fechado);
    EXPECT_EQ(fechado.chaoEsquerdo, 2);
    EXPECT_EQ(fechado.chaoDireito, 2);
    EXPECT_EQ(fechado.paredes, 2);  // a dense wall collides as one bar a side
    EXPECT_EQ(fechado.tampa, 1);
    // A one-sided hole clears two floor teeth and leaves walls and lid, while AbrirTodos leaves
    // nothing solid, hence the empty braces.
    const std::pair<const char*, Solidos> casos[] = {{"AbrirEsquerdo", {0, 2, fechado.paredes, 1}},
                                                     {"AbrirDireito", {2, 0, fechado.paredes, 1}},
                                                     {"AbrirTodos", {}}};
    for (const auto& [pedido, esperado] : casos) {
        SCOPED_TRACE(pedido);
        gc().AbrirBuraco(pedido);
        game().frames(1);
        EXPECT_FALSE(jogo::estaVazio(gc().limites));
        Solidos aberto;
        contarSolidos(gc().limites, aberto);
        EXPECT_TRUE(aberto == esperado) << aberto.chaoEsquerdo << " " << aberto.chaoDireito << " " << aberto.paredes
                                        << " " << aberto.tampa;
        gc().AbrirBuraco("FecharTodos");
        game().frames(1);
        EXPECT_TRUE(jogo::estaVazio(gc().limites));
        Solidos denovo;
        contarSolidos(gc().limites, denovo);
        EXPECT_TRUE(denovo == fechado);
    }
}

// A highlighted points pop-up fades as one: the highlight never stands out
// once its number has gone.
TEST_F(SceneContent, APointsPopUpsHighlightFadesWithItsNumber) {
    ASSERT_TRUE(game().runUntilState(Estado::Jogando, 3));
    for (int cor : {3, 7}) {
        SCOPED_TRACE(cor);
        gc().MostrarPontosGanhos(12, cor);
        ObjRef popup;
        // The controller's own reference object has this name too, so the search takes only one
        // that is switched on and not about to be destroyed. With several matches the last one
        // wins.
        for (ObjRef o : game().scene().allObjects())
            if (o->name() == "instaciaPontuacaoGanha" && o->activeSelf() && !o->pendingDestroy()) popup = o;
        ASSERT_TRUE(popup);
        const ObjRef numero = jogo::filho(popup, 0);
        const ObjRef destaque = jogo::filho(numero, cor);
        // Becomes true once a frame has really been compared; without it, a highlight that never
        // switched on would pass the loop unchecked.
        bool visto = false;
        for (int quadro = 0; quadro < 175; ++quadro) {
            game().frames(1);
            const auto* s = destaque->getComponent<plat::SpriteRenderer>();
            ASSERT_TRUE(s);
            if (!destaque->activeInHierarchy()) continue;
            visto = true;
            const int alfaNumero = numero->getComponent<plat::TextLabel>()->color.a;
            EXPECT_NEAR(s->color.a, alfaNumero, 8) << "frame " << quadro;
        }
        EXPECT_TRUE(visto);
        game().seconds(0.5);
        // A reference to a destroyed object reads as false, so this checks that the pop-up has
        // removed itself.
        EXPECT_FALSE(popup);
    }
}

TEST_F(SceneContent, TouchCollidersMeetNoPieceWhileWallsDo) {
    ObjRef area = gc().areaToqueLosangos;
    auto& naArea = area->addComponent<ContaContatos>();
    auto& noBotao = gc().botaoDeletarPeca->addComponent<ContaContatos>();
    auto& noChao = game().find("ChaoEsquerdo1")->addComponent<ContaContatos>();
    campoCheio();
    game().seconds(1);
    gc().AbrirBuraco("AbrirTodos");  // the pile falls past the buttons
    game().seconds(3);
    EXPECT_EQ(naArea.vezes, 0);
    EXPECT_EQ(noBotao.vezes, 0);
    // The control: a floor tooth that does count contacts shows that the counter works and that
    // the zeros above mean something.
    EXPECT_GT(noChao.vezes, 0);
}

TEST_F(SceneContent, ThePieceTemplateHasTheAnatomyTheRulesUse) {
    game().frames(1);
    ObjRef p = gc().SpawnarPeca(false);
    gc().VestirPeca(p, 3);
    EXPECT_EQ(p->layer(), p->scene().layers().index(jogo::kCamadaPecas));
    EXPECT_FLOAT_EQ(p->rotation(), 45.f);
    EXPECT_EQ(jogo::sprite(jogo::filho(p, "CorFundo"))->color, conteudo::cores::losangos()[2]);
    ObjRef conteudo = jogo::filho(p, "Conteudo");
    EXPECT_EQ(jogo::sprite(jogo::filho(conteudo, "Numero"))->sprite, gc().spritesLosangos[2]);
    ObjRef x = jogo::filho(conteudo, "X");
    EXPECT_FALSE(x->activeSelf());
    jogo::setBool(conteudo, "Deletando", true);
    game().frames(1);
    EXPECT_TRUE(x->activeSelf());
    EXPECT_TRUE(jogo::animador(p)->isState("Losango_Aparecer"));
    jogo::setBool(p, "Fechar", true);
    game().frames(1);
    EXPECT_TRUE(jogo::animador(p)->isState("Losango_Fechar"));
}

// Screens and offers start hidden ("Vazio"), open on their parameter, and
// close back; what they show is inactive, and their touch boxes off, while hidden.
TEST_F(SceneContent, ScreensOpenOnTheirParametersAndHideAgain) {
    struct Caso {
        const char* objeto;
        const char* parametro;
        bool inteiro;
        const char* aberto;
        const char* conteudo;   // a child shown only while open
        bool colisorProprio;
    };
    const Caso casos[] = {
        {"pauseTela", "fade", false, "Pausa_Aberta", "Conjunto", false},
        {"shakeTela", "fade", false, "Shake_Mostrando", "Conjunto", false},
        {"gameOverTela", "Abrir", true, "GameOver_Continuar", "Conjunto", false},
        {"telaCarregandoPropagandaRecompensa", "Mostrar", true, "Carregando", "Conjunto", false},
        {"telaCarregandoPropagandaContinuar", "Mostrar", true, "Carregando", "Conjunto", false},
        {"botaoRecompensa", "Mostrar", false, "Recompensa_Mostrando", "Corpo", true},
    };
    game().frames(1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.objeto);
        ObjRef o = game().find(c.objeto);
        ObjRef conteudo = jogo::filho(o, c.conteudo);
        // Writes the parameter and then waits half a second, long enough for the opening or
        // closing to finish before the state is read.
        auto mudar = [&](bool abrir) {
            if (c.inteiro)
                jogo::setInt(o, c.parametro, abrir ? 1 : 0);
            else
                jogo::setBool(o, c.parametro, abrir);
            game().seconds(0.5);
        };
        EXPECT_TRUE(jogo::estaVazio(o));
        EXPECT_FALSE(conteudo->activeSelf());
        if (c.colisorProprio) {
            EXPECT_FALSE(jogo::colisor(o)->enabled());
        }
        mudar(true);
        EXPECT_TRUE(jogo::animador(o)->isState(c.aberto)) << jogo::animador(o)->currentStateName();
        EXPECT_TRUE(conteudo->activeSelf());
        if (c.colisorProprio) {
            EXPECT_TRUE(jogo::colisor(o)->enabled());
        }
        mudar(false);
        EXPECT_TRUE(jogo::estaVazio(o));
        EXPECT_FALSE(conteudo->activeSelf());
        if (c.colisorProprio) {
            EXPECT_FALSE(jogo::colisor(o)->enabled());
        }
    }
}

TEST_F(SceneContent, TheMoreGamesButtonIsOutOfReachUntilItOpens) {
    game().frames(1);
    // The game over screen is opened first to show that the button does not come with it: it stays
    // in Vazio until its own Abrir is set.
    jogo::setInt(gc().gameOverTela, "Abrir", 1);
    game().seconds(0.5);
    ObjRef b = gc().botaoMaisJogos;
    EXPECT_TRUE(jogo::estaVazio(b));
    EXPECT_FALSE(jogo::colisor(b)->enabled());
    jogo::setBool(b, "Abrir", true);
    game().seconds(0.5);
    EXPECT_TRUE(jogo::colisor(b)->enabled());
    EXPECT_TRUE(jogo::filho(b, "Corpo")->activeSelf());
}

TEST_F(SceneContent, SlidersReachTheControllerOnlyWhenMovedAfterTheStartUp) {
    GameHarness& g = start({.platform = plat::Platform::Android});
    g.android().setStaticField("android.os.Build$VERSION", "SDK_INT", int32_t(26));
    g.frames(2);
    // Counts over the whole log, so the totals build up: one from the start-up, then one for each
    // moved slider, giving 3 at the end.
    const auto vibracoes = [&] {
        const plat::CallLog& calls = g.android().calls();
        return std::count_if(calls.begin(), calls.end(),
                             [](const std::string& l) { return l.find(" vibrate(") != std::string::npos; });
    };
    EXPECT_EQ(vibracoes(), 1);  // the start-up's own SetarFPS
    auto slider = [&](const char* canvas) {
        return jogo::comp<plat::UISlider>(jogo::filho(jogo::filho(gc().pauseTela, canvas), 0));
    };
    slider("CanvasFPS")->setValue(45);
    EXPECT_EQ(g.engine().time().targetFrameRate, 45);
    EXPECT_EQ(jogo::texto(jogo::filho(gc().pauseTela, "FPS")), "45");
    slider("CanvasAcelerometro")->setValue(1.5f);
    EXPECT_FLOAT_EQ(gc().sensibilidadeAcelerometro, 1.5f);
    g.frames(2);
    EXPECT_EQ(vibracoes(), 3);
}

TEST_F(SceneContent, AReloadBuildsAFreshSceneWithLiveReferences) {
    GameHarness& g = game();
    g.frames(1);
    gc().pontuacao = 77;  // marks the old controller
    g.engine().requestReload();
    g.frames(2);
    // gc() is called anew after the reload; a controller kept from before would belong to the old
    // scene. A score of 0 instead of 77 proves the exchange.
    EXPECT_EQ(gc().pontuacao, 0);
    EXPECT_TRUE(gc().losangoModel);
    EXPECT_EQ(gc().losangosFundo.size(), 18u);
    for (plat::SpriteId s : gc().spritesLosangos) EXPECT_NE(gc().gameObject().scene().sprites().find(s), nullptr);
}

// Relative luminance and contrast ratio as the usual accessibility rule defines them.
double luminancia(plat::Color32 c) {
    // Turns an 8-bit channel into linear light. The dark end is a straight line: 10 gives 0.039
    // and takes the division, 11 gives 0.043 and takes the power.
    auto canal = [](uint8_t v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * canal(c.r) + 0.7152 * canal(c.g) + 0.0722 * canal(c.b);
}
// The lighter colour goes on top whatever the argument order, so the result runs from 1 for equal
// colours to 21 for black on white, 1.05 / 0.05.
double contraste(plat::Color32 a, plat::Color32 b) {
    const double la = luminancia(a), lb = luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(PieceColours, CoverEveryNumberAndStayDistinctAndReadable) {
    const std::vector<plat::Color32>& cores = conteudo::cores::losangos();
    EXPECT_GE(cores.size(), 15u);
    EXPECT_EQ(cores.size(), size_t(conteudo::kMaiorValor));
    for (size_t i = 0; i < cores.size(); ++i) {
        SCOPED_TRACE(i + 1);
        // Against pure white a ratio of 3 means a luminance of at most 0.30, as 1.05 / 0.35 is 3.
        EXPECT_GE(contraste(cores[i], conteudo::cores::kBranco), 3.0);  // the white number
        EXPECT_GE(contraste(cores[i], conteudo::cores::kCelula), 1.5);  // against the empty cells
        for (size_t j = 0; j < i; ++j) {
            // Plain distance in RGB. Two colours that differ by 24 in every channel are 41.6 apart
            // and pass, while 23 gives 39.8 and fails. The bytes widen to int before the
            // subtraction, so negative differences are fine.
            const double d = std::hypot(cores[i].r - cores[j].r, cores[i].g - cores[j].g, cores[i].b - cores[j].b);
            EXPECT_GE(d, 40.0) << "too close to value " << j + 1;
        }
    }
}

}  // namespace
