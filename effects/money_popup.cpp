/*
 * Places a short-lived money text below the balance display, leaving room for it to rise.
 */
#include "effects/money_popup.h"

namespace jogo {
namespace {

// The pop-up rises this far while it shows; its capitals are this tall.
constexpr float kSubida = 0.3f;
constexpr float kFonte = 0.24f;
constexpr float kFolga = 0.06f;

}  // namespace

void mostrarDinheiro(GameControllerClassicMode& gc, ObjRef modelo, const std::string& texto) {
    if (!modelo || !gc.dinheiroTela) return;
    ObjRef popup = gc.scene().instantiate(modelo);
    gc.startRoutine(gc.DestruirEm(popup, 5), "DestruirEm");
    const plat::TextLabel* dinheiro = rotulo(gc.dinheiroTela);
    const float meio = dinheiro ? dinheiro->fontSize / 2 : 0.f;
    const plat::Vec3 p = gc.dinheiroTela->position();
    // With a figure 0.4 tall the centre starts 0.2 + 0.06 + 0.3 + 0.12 = 0.68 below it; after
    // rising 0.3, a gap of 0.06 remains.
    popup->setPosition({p.x, p.y - meio - kFolga - kSubida - kFonte / 2, 0});
    if (plat::TextLabel* t = rotulo(filho(popup, 0))) {
        t->text = texto;
        t->fontSize = kFonte;
        t->align = plat::TextLabel::Align::Left;
    }
}

}  // namespace jogo
