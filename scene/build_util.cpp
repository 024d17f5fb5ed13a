/*
 * Creates scene objects and attaches ready-configured components to them, with objeto() supplying
 * the node and the other helpers returning the new component so callers can adjust it further.
 */
#include "scene/build_util.h"

#include "platform/physics/layers.h"

namespace conteudo {

plat::ObjRef objeto(plat::Scene& cena, const std::string& nome, plat::ObjRef pai, plat::Vec3 local) {
    plat::ObjRef o = cena.create(nome, pai);
    o->setLocalPosition(local);
    return o;
}

plat::SpriteRenderer& pintar(plat::ObjRef o, plat::SpriteId sprite, plat::Color32 cor, plat::Vec2 tamanho,
                             int ordem) {
    auto& s = o->addComponent<plat::SpriteRenderer>();
    s.sprite = sprite;
    s.color = cor;
    s.size = tamanho;
    s.sortingOrder = ordem;
    return s;
}

plat::TextLabel& escrever(plat::ObjRef o, std::string texto, const EstiloTexto& estilo) {
    auto& t = o->addComponent<plat::TextLabel>();
    t.text = std::move(texto);
    t.fontSize = estilo.fonte;
    t.color = estilo.cor;
    t.sortingOrder = estilo.ordem;
    t.align = estilo.alinhamento;
    t.bold = estilo.negrito;
    return t;
}

plat::BoxCollider2D& caixa(plat::ObjRef o, plat::Vec2 tamanho, bool gatilho) {
    // Size and trigger flag are set on a local box first, so the component is added from a
    // finished model and never with default values.
    plat::BoxCollider2D modelo;
    modelo.setSize(tamanho);
    modelo.setTrigger(gatilho);
    return o->addComponent<plat::BoxCollider2D>(modelo);
}

plat::BoxCollider2D& areaDeToque(plat::ObjRef o, plat::Vec2 tamanho) {
    // The layer is set before the box is added, so the collider joins an object already on the
    // interface layer.
    o->setLayer(o->scene().layers().index(kCamadaInterface));
    return caixa(o, tamanho, true);
}

plat::Animator& animar(plat::ObjRef o, std::shared_ptr<const plat::AnimatorController> controlador) {
    return o->addComponent<plat::Animator>(std::move(controlador));
}

// Children and components can still be added afterwards, as the effect templates do.
void tornarModelo(plat::ObjRef o) { o->setActive(false); }

}  // namespace conteudo
