/*
 * Measures how fast two bodies met and passes contacts at or above the settling threshold to the
 * controller looked up at start; without a controller they are dropped.
 */
#include "pieces/collision_checker.h"

#include <cmath>

#include "core/game_controller.h"
#include "core/scene_access.h"
#include "pieces/piece_layer.h"
#include "platform/log.h"
#include "platform/physics/layers.h"

using GC = GameControllerClassicMode;
using namespace jogo;

namespace {

// Slower touches are a pile settling, not an impact.
constexpr float kImpactoMinimo = 0.3f;

float rapidez(plat::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

bool naCamadaPecas(ObjRef o) { return o && o->layer() == o->scene().layers().index(kCamadaPecas); }

}  // namespace

void CollisionChecker::start() {
    gc = comp<GC>(scene().find("GameController"));
    if (!gc) plat::logLine("no controller on \"GameController\"; impacts go unreported");
}

void CollisionChecker::onContactEnter(const plat::Contact2D& contact) {
    const float s = rapidez(contact.relativeVelocity);
    if (!gc || s < kImpactoMinimo) return;
    // Colisao stores this argument in colidiu, so touching something outside the piece layer
    // empties that field instead of leaving the previous piece there.
    gc->Colisao(naCamadaPecas(contact.other) ? contact.other : ObjRef{}, s);
}
