// The hint that asks the player to shake the phone when every column is blocked.
#include "platform/i18n/translate.h"
#include "scene/anim_builders.h"
#include "scene/animations.h"
#include "scene/build_util.h"
#include "scene/colors.h"
#include "scene/scene_parts.h"

namespace conteudo {

// Builds the hint and hands its root to the controller. The bool "fade" drives it: true brings the
// hint in, false sends it away, and it starts false.
void montarDicaShake(Montagem& m) {
    constexpr int kOrdem = ordem::kDica + 2;
    Tela t = tela(m, "shakeTela", ordem::kDica, {0, 0.6f, 0}, {4.4f, 1.1f}, false);
    // The shift is on the root, so the icon and text under conjunto move with it.
    t.raiz->setLocalPosition({0, 0, -1});
    plat::ObjRef icone = objeto(m.cena, "Icone", t.conjunto, {-1.75f, 0, 0});
    pintar(icone, m.sprites.icone("vibrate"), cores::kBranco, {0.55f, 0.55f}, kOrdem);
    rotuloTela(m, t.conjunto, "Texto", {0.25f, 0, 0}, plat::tr("SHAKE THE PHONE!"), 0.2f, kOrdem);

    using plat::CurveTarget;
    // A short wobble, then a rest, over and over.
    plat::AnimCurve balanco = anim::curva("Conjunto", CurveTarget::PositionX,
                                          {{0, 0}, {0.08f, 0.08f}, {0.16f, -0.08f}, {0.24f, 0.06f},
                                           {0.32f, -0.04f}, {0.4f, 0}, {1.6f, 0}});
    // The open state lasts 1.6 s, the time of the wobble's last key, so each repeat plays 0.4 s of
    // movement and then 1.2 s of rest. The curve starts and ends at 0, which keeps the loop from
    // jumping. It moves Conjunto, so icon and text wobble together.
    animacoes::Sobreposicao s{.abrir = "Shake_Aparecer",
                              .aberta = "Shake_Mostrando",
                              .fechar = "Shake_Sumir",
                              .mostrar = anim::se("fade"),
                              .esconder = anim::seNao("fade"),
                              .filhos = {"Conjunto"},
                              .painel = "Conjunto",
                              .duracaoAberta = 1.6f,
                              .abertaRepete = true,
                              .extrasAberta = {balanco},
                              .bools = {{"fade", false}}};
    animar(t.raiz, animacoes::sobreposicao(s));
    m.gc.shakeTela = t.raiz;
}

}  // namespace conteudo
