// The game-over screen: the final and best scores, the money earned, the continue offer, restart,
// rate, share and more games.
#include "core/scene_access.h"
#include "platform/i18n/translate.h"
#include "scene/anim_builders.h"
#include "scene/animations.h"
#include "scene/build_util.h"
#include "scene/colors.h"
#include "scene/scene_parts.h"

namespace conteudo {
namespace {

using plat::ObjRef;

constexpr int kOrdem = ordem::kFimDeJogo + 2;

void ganhos(Montagem& m, ObjRef conjunto) {
    ObjRef moeda = objeto(m.cena, "Moeda", conjunto, {-0.85f, 1.5f, 0});
    pintar(moeda, m.sprites.circulo, cores::kMoeda, {0.32f, 0.32f}, kOrdem);
    ObjRef texto = objeto(m.cena, "dinheiroTelaGameOver", conjunto, {-0.58f, 1.5f, 0});
    escrever(texto, "+0",
             {.fonte = 0.36f, .cor = cores::kMoeda, .ordem = kOrdem, .alinhamento = plat::TextLabel::Align::Left});
    m.gc.dinheiroTelaGameOver = texto;
}

// The final score and the best one, each under its caption; "NovoRecorde"
// takes the best caption's place when this game set the record.
void resumo(Montagem& m, ObjRef conjunto) {
    constexpr float kLegenda = 2.42f, kValor = 2.08f, kColuna = 1.2f;
    const EstiloTexto legenda{.fonte = 0.15f, .cor = cores::kTextoSuave, .ordem = kOrdem};
    escrever(objeto(m.cena, "LegendaPontuacao", conjunto, {-kColuna, kLegenda, 0}), plat::tr("SCORE"), legenda);
    escrever(objeto(m.cena, "PontuacaoFinal", conjunto, {-kColuna, kValor, 0}), "0", {.fonte = 0.3f, .ordem = kOrdem});
    escrever(objeto(m.cena, "LegendaMelhor", conjunto, {kColuna, kLegenda, 0}), plat::tr("BEST"), legenda);
    ObjRef novo = objeto(m.cena, "NovoRecorde", conjunto, {kColuna, kLegenda, 0});
    escrever(novo, plat::tr("NEW BEST!"), {.fonte = 0.15f, .cor = cores::kRecorde, .ordem = kOrdem});
    novo->setActive(false);
    escrever(objeto(m.cena, "MelhorPontuacaoFinal", conjunto, {kColuna, kValor, 0}), "0",
             {.fonte = 0.3f, .cor = cores::kRecorde, .ordem = kOrdem});
}

// The continue button is coloured by the game (available or greyed).
void botaoContinuar(Montagem& m, ObjRef conjunto) {
    constexpr plat::Vec2 kTamanho{3.0f, 1.0f};
    constexpr float kInicioTexto = -0.58f;
    ObjRef b = botao(m, {.nome = "botaoContinuarGameOver", .pai = conjunto, .lugar = {0, 0.55f, 0},
                         .tamanho = kTamanho, .icone = "continue", .ordem = kOrdem});
    jogo::filho(b, "Icone")->setLocalPosition({-1.0f, 0, 0});
    // The label starts clear of the advert icon and ends clear of the
    // button's edge, whatever the language.
    rotuloTela(m, b, "Texto", {kInicioTexto, 0, 0}, plat::tr("CONTINUE"), 0.22f, kOrdem + 2);
    plat::TextLabel* texto = jogo::rotulo(jogo::filho(b, "Texto"));
    texto->color = cores::kTextoSuave;
    texto->align = plat::TextLabel::Align::Left;
    texto->maxWidth = larguraUtil(kTamanho) / 2 - kInicioTexto;
    m.gc.botaoContinuarGameOver = b;
}

// Shown only to players who have started more than five games.
void botaoMaisJogos(Montagem& m, ObjRef conjunto) {
    ObjRef b = botao(m, {.nome = "botaoMaisJogos", .pai = conjunto, .lugar = {1.5f, -2.55f, 0}, .icone = "more",
                         .ordem = kOrdem, .corpoFilho = true});
    animacoes::Sobreposicao s{.abrir = "MaisJogos_Abrir",
                              .aberta = "MaisJogos_Aberto",
                              .fechar = "MaisJogos_Fechar",
                              .mostrar = anim::se("Abrir"),
                              .esconder = anim::seNao("Abrir"),
                              .filhos = {"Corpo", "Icone"},
                              .painel = "Corpo",
                              .colisorProprio = true,
                              .bools = {{"Abrir", false}}};
    animar(b, animacoes::sobreposicao(s));
    m.gc.botaoMaisJogos = b;
}

void botoes(Montagem& m, ObjRef conjunto) {
    botaoContinuar(m, conjunto);
    m.gc.botaoReiniciarGameOver =
        botao(m, {.nome = "botaoReiniciarGameOver", .pai = conjunto, .lugar = {0, -0.95f, 0},
                  .tamanho = {1.4f, 1.4f}, .icone = "reset", .cor = cores::losangos()[1], .ordem = kOrdem});
    m.gc.botaoAvaliarGameOver = botao(
        m, {.nome = "botaoAvaliarGameOver", .pai = conjunto, .lugar = {-1.5f, -2.55f, 0}, .icone = "star", .ordem = kOrdem});
    m.gc.botaoCompartilharGameOver = botao(m, {.nome = "botaoCompartilharGameOver", .pai = conjunto,
                                               .lugar = {0, -2.55f, 0}, .icone = "share", .ordem = kOrdem});
    botaoMaisJogos(m, conjunto);
}

}  // namespace

void montarTelaFimDeJogo(Montagem& m) {
    Tela t = tela(m, "gameOverTela", ordem::kFimDeJogo, {0, -0.3f, 0}, {5.2f, 7.6f}, true);
    rotuloTela(m, t.conjunto, "Titulo", {0, 2.95f, 0}, plat::tr("GAME OVER"), 0.42f, kOrdem);
    resumo(m, t.conjunto);
    ganhos(m, t.conjunto);
    botoes(m, t.conjunto);
    // While the continue is on offer its button pulses; the game holds the
    // screen here (speed 0) when the continue is not available.
    animacoes::Sobreposicao s{.abrir = "GameOver_Abrir",
                              .aberta = "GameOver_Continuar",
                              .fechar = "GameOver_Fechar",
                              .mostrar = anim::igual("Abrir", 1),
                              .esconder = anim::igual("Abrir", 0),
                              .filhos = {"Escurecer", "Conjunto"},
                              .painel = "Conjunto",
                              .escurecer = "Escurecer",
                              .duracaoAberta = 1.0f,
                              .abertaRepete = true,
                              .extrasAberta = animacoes::pulso("Conjunto/botaoContinuarGameOver", 0.05f, 1.0f),
                              .ints = {{"Abrir", 0}}};
    animar(t.raiz, animacoes::sobreposicao(s));
    m.gc.gameOverTela = t.raiz;
}

}  // namespace conteudo
