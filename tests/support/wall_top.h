#pragma once
// Where the top of the walls stands now. During a shake the walls' bodies
// trail their objects by up to a physics step, so pieces are judged against
// the bodies, where the physics has them.
#include "core/game_controller.h"
#include "core/scene_access.h"
#include "platform/physics/physics_internal.h"
#include "scene/field_geometry.h"

namespace vantorel::test {

inline float topoDasParedes(const GameControllerClassicMode& gc) {
    plat::ObjRef barra = jogo::filho(jogo::filho(jogo::filho(gc.limites, "ParedeEsquerda"), "Colisores"), "Barra");
    const plat::BoxCollider2D* c = jogo::colisor(barra);
    const b2Fixture* f = c ? plat::PhysicsAccess::fixture(*c) : nullptr;
    const float atraso = f ? f->GetBody()->GetPosition().y - barra->position().y : 0.f;
    return conteudo::campo::kParedeAlto + (gc.limites ? gc.limites->position().y : 0.f) + atraso;
}

}  // namespace vantorel::test
