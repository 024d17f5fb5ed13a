#pragma once
// Small builders for scene objects and their usual components.
#include <memory>
#include <string>

#include "platform/anim/animator.h"
#include "platform/physics/physics_components.h"
#include "platform/scene/render_components.h"
#include "platform/scene/scene.h"

namespace conteudo {

// Layer of the colliders that only the touch routing reads (buttons, the
// touch area); pieces and walls never see it in their probes.
inline constexpr const char* kCamadaInterface = "Interface";

// An empty object under `pai` (a root when empty) at local position `local`.
plat::ObjRef objeto(plat::Scene& cena, const std::string& nome, plat::ObjRef pai = {},
                    plat::Vec3 local = {});

plat::SpriteRenderer& pintar(plat::ObjRef o, plat::SpriteId sprite, plat::Color32 cor, plat::Vec2 tamanho,
                             int ordem);

struct EstiloTexto {
    float fonte = 0.3f;
    plat::Color32 cor{255, 255, 255, 255};
    int ordem = 10;
    plat::TextLabel::Align alinhamento = plat::TextLabel::Align::Center;
    bool negrito = true;
};
plat::TextLabel& escrever(plat::ObjRef o, std::string texto, const EstiloTexto& estilo);

// A box collider, configured before it joins the physics world.
plat::BoxCollider2D& caixa(plat::ObjRef o, plat::Vec2 tamanho, bool gatilho = false);

// A box that touches are tested against: a trigger on the interface layer,
// so it pushes nothing.
plat::BoxCollider2D& areaDeToque(plat::ObjRef o, plat::Vec2 tamanho);

plat::Animator& animar(plat::ObjRef o, std::shared_ptr<const plat::AnimatorController> controlador);

// A template: kept inactive, cloned by the game.
void tornarModelo(plat::ObjRef o);

}  // namespace conteudo
