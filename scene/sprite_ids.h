#pragma once
// Sprite ids of the scene: basic shapes, the piece numbers and the icons,
// registered in the renderer's sprite table at every scene build.
#include <map>
#include <string>
#include <vector>

#include "platform/render/sprites.h"
#include "platform/scene/render_components.h"

namespace conteudo {

struct SpritesCena {
    plat::SpriteId quadrado = plat::kNoSprite;
    plat::SpriteId quadradoRedondo = plat::kNoSprite;
    plat::SpriteId losango = plat::kNoSprite;
    plat::SpriteId circulo = plat::kNoSprite;
    plat::SpriteId anel = plat::kNoSprite;
    std::vector<plat::SpriteId> numeros;      // entry v - 1 shows the number v
    std::map<std::string, plat::SpriteId> icones;

    plat::SpriteId icone(const std::string& nome) const;  // kNoSprite when unknown
};

// Highest value with its own number sprite; the colour table covers it too.
inline constexpr int kMaiorValor = 18;

// Clears the scene's sprite table and registers every sprite of the scene.
SpritesCena registrarSprites(plat::SpriteTable& tabela);

}  // namespace conteudo
