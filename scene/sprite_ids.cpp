/*
 * Fills the renderer's sprite table and returns the ids the scene draws with. Shapes and numbers
 * go through one helper and icons through another, each describing a sprite and keeping the id the
 * table gives back.
 */
#include "scene/sprite_ids.h"

#include "platform/render/sprites.h"
#include "scene/icons.h"

namespace conteudo {
namespace {

using Shape = plat::SpriteDesc::Shape;

plat::SpriteId registrar(plat::SpriteTable& tabela, Shape forma, std::string texto = {}) {
    plat::SpriteDesc d;
    d.shape = forma;
    d.text = std::move(texto);
    return tabela.add(d);
}

plat::SpriteId registrarIcone(plat::SpriteTable& tabela, const std::string& nome, const std::vector<plat::IconPart>& partes) {
    plat::SpriteDesc d;
    d.shape = Shape::Icon;
    d.icon = nome;
    d.iconParts = partes;
    return tabela.add(d);
}

plat::SpriteId forma(plat::SpriteTable& tabela, Shape s) { return registrar(tabela, s); }

}  // namespace

// Uses find, since indexing the map would add an entry for an unknown name.
plat::SpriteId SpritesCena::icone(const std::string& nome) const {
    auto it = icones.find(nome);
    return it == icones.end() ? plat::kNoSprite : it->second;
}

SpritesCena registrarSprites(plat::SpriteTable& tabela) {
    // Emptied first, so repeated scene builds do not pile up sprites.
    tabela.clear();
    SpritesCena s;
    s.quadrado = forma(tabela, Shape::Rect);
    s.quadradoRedondo = forma(tabela, Shape::RoundedRect);
    s.losango = forma(tabela, Shape::Rhombus);
    s.circulo = forma(tabela, Shape::Circle);
    s.anel = forma(tabela, Shape::Ring);
    // Counting up from 1 sets the index: 18 lands at entry 17.
    for (int v = 1; v <= kMaiorValor; ++v) s.numeros.push_back(registrar(tabela, Shape::Text, std::to_string(v)));
    for (const auto& [nome, partes] : icones()) s.icones[nome] = registrarIcone(tabela, nome, partes);
    return s;
}

}  // namespace conteudo
