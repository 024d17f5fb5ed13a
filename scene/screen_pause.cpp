// The pause screen: sound, landing preview and vibration switches, the two
// settings sliders, resume and reset.
#include "core/scene_access.h"
#include "platform/i18n/translate.h"
#include "platform/scene/ui_slider.h"
#include "scene/anim_builders.h"
#include "scene/animations.h"
#include "scene/build_util.h"
#include "scene/colors.h"
#include "scene/scene_parts.h"
#include "scene/slider_binding.h"

namespace conteudo {
namespace {

using plat::ObjRef;

constexpr int kOrdem = ordem::kPausa + 2;

struct Faixa {
    float minimo, maximo;
    bool inteiro;
};

// A slider canvas: the slider itself is child 0, its caption above it.
ObjRef canvasSlider(Montagem& m, ObjRef tela, const char* nome, plat::Vec3 lugar, const char* legenda, Faixa f) {
    ObjRef canvas = objeto(m.cena, nome, tela, lugar);
    ObjRef s = objeto(m.cena, "Slider", canvas);
    auto& slider = s->addComponent<plat::UISlider>();
    slider.minValue = f.minimo;
    slider.maxValue = f.maximo;
    slider.wholeNumbers = f.inteiro;
    slider.size = {2.6f, 0.3f};
    rotuloTela(m, canvas, "Legenda", {0, 0.42f, 0}, legenda, 0.18f, kOrdem);
    return canvas;
}

// A switch's slash across its icon, shown while the switch is off.
ObjRef barrado(Montagem& m, ObjRef botao) {
    ObjRef barra = objeto(m.cena, "Barra", botao);
    barra->setLocalRotation(45);
    pintar(barra, m.sprites.quadradoRedondo, cores::kGasto, {0.8f, 0.08f}, kOrdem + 3);
    barra->setActive(false);
    return botao;
}

void botoesPausa(Montagem& m, ObjRef conjunto) {
    m.gc.botaoSom = barrado(m, botao(m, {.nome = "botaoSom", .pai = conjunto, .lugar = {-1.4f, 2.0f, 0},
                                         .icone = "sound", .ordem = kOrdem, .filhoIcone = "Imagem"}));
    m.gc.botaoVibrar = barrado(m, botao(m, {.nome = "botaoVibrar", .pai = conjunto, .lugar = {1.4f, 2.0f, 0},
                                            .icone = "vibrate", .ordem = kOrdem, .filhoIcone = "Imagem"}));
    // The landing preview's switch shows a piece's rhombus, its caption below.
    m.gc.botaoPreviaPouso = barrado(m, botao(m, {.nome = "botaoPreviaPouso", .pai = conjunto, .lugar = {0, 2.0f, 0},
                                                 .ordem = kOrdem, .filhoIcone = "Imagem"}));
    jogo::sprite(jogo::filho(m.gc.botaoPreviaPouso, "Imagem"))->sprite = m.sprites.losango;
    rotuloTela(m, conjunto, "LegendaPreviaPouso", {0, 1.35f, 0}, plat::tr("LANDING PREVIEW"), 0.15f, kOrdem);
    m.gc.botaoPlay = botao(m, {.nome = "botaoPlay", .pai = conjunto, .lugar = {0, -1.9f, 0},
                               .tamanho = {1.4f, 1.4f}, .icone = "play", .cor = cores::losangos()[1],
                               .ordem = kOrdem});
    m.gc.botaoResetar = botao(m, {.nome = "botaoResetar", .pai = conjunto, .lugar = {0, -3.2f, 0},
                                  .icone = "reset", .ordem = kOrdem});
}

}  // namespace

void montarTelaPausa(Montagem& m) {
    Tela t = tela(m, "pauseTela", ordem::kPausa, {0, -0.3f, 0}, {5.0f, 7.6f}, true);
    rotuloTela(m, t.conjunto, "Titulo", {0, 3.0f, 0}, plat::tr("PAUSE"), 0.42f, kOrdem);
    botoesPausa(m, t.conjunto);
    // The sliders stand apart from the switches, so the landing preview's
    // caption reads with its switch and not with the slider's.
    ObjRef sensibilidade =
        canvasSlider(m, t.raiz, "CanvasAcelerometro", {0, 0.15f, 0}, plat::tr("SENSITIVITY"), {0.2f, 2.0f, false});
    // Said under the slider where no accelerometer moves the pile (shown by the game).
    ObjRef aviso = objeto(m.cena, "Aviso", sensibilidade, {0, -0.32f, 0});
    escrever(aviso, plat::tr("NO ACCELEROMETER HERE"), {.fonte = 0.13f, .cor = cores::kTextoSuave, .ordem = kOrdem});
    aviso->setActive(false);
    canvasSlider(m, t.raiz, "CanvasFPS", {-0.35f, -1.0f, 0}, plat::tr("FRAMES PER SECOND"), {30, 60, true});
    rotuloTela(m, t.raiz, "FPS", {1.55f, -1.0f, 0}, "60", 0.26f, kOrdem);

    animacoes::Sobreposicao s{.abrir = "Pausa_Abrir",
                              .aberta = "Pausa_Aberta",
                              .fechar = "Pausa_Fechar",
                              .mostrar = anim::se("fade"),
                              .esconder = anim::seNao("fade"),
                              .filhos = {"Escurecer", "Conjunto", "CanvasAcelerometro", "CanvasFPS", "FPS"},
                              .painel = "Conjunto",
                              .escurecer = "Escurecer",
                              .abrirNaHora = true,  // the game stops its clock as the screen opens
                              .bools = {{"fade", false}}};
    animar(t.raiz, animacoes::sobreposicao(s));
    t.raiz->addComponent<LigacaoSliders>();
    m.gc.pauseTela = t.raiz;
}

}  // namespace conteudo
