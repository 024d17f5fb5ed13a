#include "scene/sprite_ids.h"

#include "platform/render/sprites.h"

namespace cena {
namespace {

using Shape = plat::SpriteDesc::Shape;

plat::SpriteId registrar(Shape forma, std::string texto = {}, std::string icone = {}) {
    plat::SpriteDesc d;
    d.shape = forma;
    d.text = std::move(texto);
    d.icon = std::move(icone);
    return plat::registerSprite(d);
}

plat::SpriteId forma(Shape s) { return registrar(s); }

constexpr const char* kIcones[] = {"pause",  "play", "reset",    "sound", "vibrate", "share",
                                   "delete", "star", "more",     "continue", "close", "gift"};

}  // namespace

plat::SpriteId SpritesCena::icone(const std::string& nome) const {
    auto it = icones.find(nome);
    return it == icones.end() ? plat::kNoSprite : it->second;
}

SpritesCena registrarSprites() {
    plat::clearSprites();
    SpritesCena s;
    s.quadrado = forma(Shape::Rect);
    s.quadradoRedondo = forma(Shape::RoundedRect);
    s.losango = forma(Shape::Rhombus);
    s.circulo = forma(Shape::Circle);
    s.anel = forma(Shape::Ring);
    for (int v = 1; v <= kMaiorValor; ++v) s.numeros.push_back(registrar(Shape::Text, std::to_string(v)));
    for (const char* nome : kIcones)
        s.icones[nome] = registrar(Shape::Icon, {}, nome);
    return s;
}

}  // namespace cena
