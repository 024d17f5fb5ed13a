// The two advert loading screens and the close button they share.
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

// The ring, the label and the reward amount share this order, two above the one the screen itself
// is built with.
constexpr int kOrdem = ordem::kCarregando + 2;

// Both loading screens come from here and differ only in name and centre, so they share state
// names and child paths. The ring and label hang under t.conjunto, while the animation goes on
// t.raiz, the object the controller is given.
Tela telaCarregando(Montagem& m, const char* nome, plat::Vec3 centro) {
    Tela t = tela(m, nome, ordem::kCarregando, centro, {4.4f, 2.6f}, true);
    rotuloTela(m, t.conjunto, "Texto", {0, 0.8f, 0}, plat::tr("LOADING..."), 0.26f, kOrdem);
    ObjRef anel = objeto(m.cena, "Anel", t.conjunto, {0, 0.1f, 0});
    pintar(anel, m.sprites.anel, cores::kTextoSuave, {0.6f, 0.6f}, kOrdem);
    // Setting the int Mostrar to 1 opens the screen and 0 closes it; it starts at 0. The pulse
    // finds the ring by the path "Conjunto/Anel", so renaming the ring object above would break
    // it.
    animacoes::Sobreposicao s{.abrir = "Carregando_Abrir",
                              .aberta = "Carregando",
                              .fechar = "Carregando_Fechar",
                              .mostrar = anim::igual("Mostrar", 1),
                              .esconder = anim::igual("Mostrar", 0),
                              .filhos = {"Escurecer", "Conjunto"},
                              .painel = "Conjunto",
                              .escurecer = "Escurecer",
                              .duracaoAberta = 1.0f,
                              .abertaRepete = true,
                              .extrasAberta = animacoes::pulso("Conjunto/Anel", 0.2f, 1.0f),
                              .ints = {{"Mostrar", 0}}};
    animar(t.raiz, animacoes::sobreposicao(s));
    return t;
}

}  // namespace

void montarTelasCarregando(Montagem& m) {
    Tela recompensa = telaCarregando(m, "telaCarregandoPropagandaRecompensa", {0, 0.75f, 0});
    // Only the reward screen has an amount; as a child of its conjunto it belongs to the panel
    // that animates.
    ObjRef dinheiro = objeto(m.cena, "dinheiroTelaPropaganda", recompensa.conjunto, {0, -0.7f, 0});
    escrever(dinheiro, "+0", {.fonte = 0.34f, .cor = cores::kMoeda, .ordem = kOrdem});
    m.gc.telaCarregandoPropagandaRecompensa = recompensa.raiz;
    m.gc.dinheiroTelaPropaganda = dinheiro;

    m.gc.telaCarregandoPropagandaContinuar = telaCarregando(m, "telaCarregandoPropagandaContinuar", {0, -1.9f, 0}).raiz;

    // A root object, so the places the game gives it are world places: the
    // lower right corner of whichever loading screen is up.
    ObjRef fechar = botao(m, {.nome = "botaoFecharPropaganda", .lugar = {1.63f, -0.32f, 0},
                              .tamanho = {0.7f, 0.7f}, .icone = "close", .cor = cores::kBorda,
                              .ordem = ordem::kFechar});
    // Starts hidden and nothing here shows it: whoever uses botaoFecharPropaganda has to activate
    // it.
    fechar->setActive(false);
    m.gc.botaoFecharPropaganda = fechar;
}

}  // namespace conteudo
