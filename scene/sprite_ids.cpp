#include "scene/sprite_ids.h"

#include "platform/render/sprites.h"
#include "scene/icons.h"

namespace conteudo {
namespace {

using Shape = plat::SpriteDesc::Shape;

plat::SpriteId registrar(Shape forma, std::string texto = {}) {
    plat::SpriteDesc d;
    d.shape = forma;
    d.text = std::move(texto);
    return plat::registerSprite(d);
}

plat::SpriteId registrarIcone(const std::string& nome, const std::vector<plat::IconPart>& partes) {
    plat::SpriteDesc d;
    d.shape = Shape::Icon;
    d.icon = nome;
    d.iconParts = partes;
    return plat::registerSprite(d);
}

plat::SpriteId forma(Shape s) { return registrar(s); }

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
    for (const auto& [nome, partes] : icones()) s.icones[nome] = registrarIcone(nome, partes);
    return s;
}

}  // namespace conteudo
