// What every screen is made of: a dimmer over the game and a panel.
#include "scene/build_util.h"
#include "scene/colors.h"
#include "scene/scene_parts.h"

namespace conteudo {

// The dimmer draws at ordemTela and the panel one above it, so contents belong at ordemTela + 2 or
// higher: the pause screen, at 100, puts its labels at 102.
Tela tela(Montagem& m, const char* nome, int ordemTela, plat::Vec3 centro, plat::Vec2 painel, bool escurecer) {
    Tela t;
    t.raiz = objeto(m.cena, nome, {}, {0, 0, -2});
    if (escurecer) {
        plat::ObjRef e = objeto(m.cena, "Escurecer", t.raiz);
        pintar(e, m.sprites.quadrado, cores::kEscurecer, {8, 13}, ordemTela);
    }
    // Only the group is moved by centro. The dimmer hangs from the root, so it stays put when the
    // group is shifted.
    t.conjunto = objeto(m.cena, "Conjunto", t.raiz, centro);
    plat::ObjRef p = objeto(m.cena, "Painel", t.conjunto);
    pintar(p, m.sprites.quadradoRedondo, cores::kPainel, painel, ordemTela + 1);
    return t;
}

plat::ObjRef rotuloTela(Montagem& m, plat::ObjRef pai, const char* nome, plat::Vec3 lugar, std::string texto,
                        float fonte, int ordemTexto) {
    plat::ObjRef o = objeto(m.cena, nome, pai, lugar);
    escrever(o, std::move(texto), {.fonte = fonte, .cor = cores::kBranco, .ordem = ordemTexto});
    return o;
}

}  // namespace conteudo
