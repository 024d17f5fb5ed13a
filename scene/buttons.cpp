// The buttons of the playing screen, along the bottom below the field.
#include <algorithm>

#include "core/scene_access.h"
#include "scene/anim_builders.h"
#include "scene/animations.h"
#include "scene/build_util.h"
#include "scene/colors.h"
#include "scene/scene_parts.h"

namespace conteudo {
namespace {

using plat::ObjRef;

constexpr float kLinhaBotoes = -4.7f;
constexpr float kCorpo = 0.95f;    // the painted body, as a share of the touch box
constexpr float kMargemTexto = 0.1f;

void botaoDeletar(Montagem& m) {
    ObjRef b = objeto(m.cena, "botaoDeletarPeca", {}, {-1.2f, kLinhaBotoes, 0});
    areaDeToque(b, {1.0f, 1.0f});
    // Child 0 and its child 0 carry the two sprites dimmed when a deletion
    // is not affordable; the price takes the colour of the second.
    ObjRef corpo = objeto(m.cena, "Fundo", b);
    pintar(corpo, m.sprites.quadradoRedondo, cores::kBorda, {0.95f, 0.95f}, ordem::kBotao);
    ObjRef icone = objeto(m.cena, "Icone", corpo);
    pintar(icone, m.sprites.icone("delete"), cores::kMoeda, {0.5f, 0.5f}, ordem::kBotao + 2);
    // "Imagem" turns red while delete mode is on.
    ObjRef imagem = objeto(m.cena, "Imagem", b);
    pintar(imagem, m.sprites.losango, cores::kCelula, {0.8f, 0.8f}, ordem::kBotao + 1);
    ObjRef preco = objeto(m.cena, "valorDeletar", b, {0, -0.64f, 0});
    escrever(preco, "10", {.fonte = 0.2f, .cor = cores::kMoeda, .ordem = ordem::kBotao + 2});
    m.gc.botaoDeletarPeca = b;
    m.gc.valorDeletar = preco;
}

void botaoCompartilhar(Montagem& m) {
    ObjRef b = botao(m, {.nome = "botaoCompartilharCenario", .lugar = {1.0f, kLinhaBotoes, 0},
                         .tamanho = {0.9f, 0.9f}, .icone = "share"});
    // Dim until the score passes half the best score.
    jogo::sprite(b)->color.a = 77;
    animar(b, animacoes::compartilharCenario("Icone"));
    m.gc.botaoCompartilharCenario = b;
}

// The reward offer: hidden, with its collider off, until the game shows it.
void botaoRecompensa(Montagem& m) {
    constexpr plat::Vec2 kTamanho{1.3f, 0.95f};
    constexpr float kCentroValor = 0.26f;  // between the icon and the right edge
    ObjRef b = botao(m, {.nome = "botaoRecompensa", .lugar = {2.3f, kLinhaBotoes, 0}, .tamanho = kTamanho,
                         .icone = "gift", .cor = cores::kMoeda, .corpoFilho = true});
    jogo::filho(b, "Icone")->setLocalPosition({-0.36f, 0, 0});
    jogo::sprite(jogo::filho(b, "Icone"))->color = cores::kFundo;
    // The amount grows with the score: a long one shrinks to its room.
    ObjRef valor = objeto(m.cena, "valorRecompensa", b, {kCentroValor, 0, 0});
    escrever(valor, "0", {.fonte = 0.22f, .cor = cores::kFundo, .ordem = ordem::kBotao + 2});
    jogo::rotulo(valor)->maxWidth = larguraUtil(kTamanho) - 2 * kCentroValor;
    animacoes::Sobreposicao s{.abrir = "Recompensa_Aparecer",
                              .aberta = "Recompensa_Mostrando",
                              .fechar = "Recompensa_Sumir",
                              .mostrar = anim::se("Mostrar"),
                              .esconder = anim::seNao("Mostrar"),
                              .filhos = {"Corpo", "Icone", "valorRecompensa"},
                              .painel = "Corpo",
                              .colisorProprio = true,
                              .duracaoAberta = 1.0f,
                              .abertaRepete = true,
                              .extrasAberta = animacoes::pulso("Icone", 0.12f, 1.0f),
                              .bools = {{"Mostrar", false}}};
    animar(b, animacoes::sobreposicao(s));
    m.gc.botaoRecompensa = b;
    m.gc.valorRecompensa = valor;
}

}  // namespace

float larguraUtil(plat::Vec2 tamanho) { return tamanho.x * kCorpo - 2 * kMargemTexto; }

ObjRef botao(Montagem& m, const Botao& b) {
    ObjRef o = objeto(m.cena, b.nome, b.pai, b.lugar);
    areaDeToque(o, b.tamanho);
    const plat::Vec2 corpo{b.tamanho.x * kCorpo, b.tamanho.y * kCorpo};
    pintar(b.corpoFilho ? objeto(m.cena, "Corpo", o) : o, m.sprites.quadradoRedondo, b.cor, corpo, b.ordem);
    ObjRef icone = objeto(m.cena, b.filhoIcone, o);
    const float lado = 0.55f * std::min(b.tamanho.x, b.tamanho.y);
    pintar(icone, m.sprites.icone(b.icone), cores::kBranco, {lado, lado}, b.ordem + 2);
    return o;
}

void montarBotoes(Montagem& m) {
    m.gc.botaoPause = botao(m, {.nome = "botaoPause", .lugar = {-2.5f, kLinhaBotoes, 0},
                                .tamanho = {0.9f, 0.9f}, .icone = "pause"});
    botaoDeletar(m);
    botaoCompartilhar(m);
    botaoRecompensa(m);
}

}  // namespace conteudo
