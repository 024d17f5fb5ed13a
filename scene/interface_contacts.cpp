#include "scene/interface_contacts.h"

#include <box2d/box2d.h>

#include "platform/physics/layers.h"
#include "platform/physics/physics_components.h"
#include "platform/scene/game_object.h"
#include "scene/build_util.h"

namespace cena {
namespace {

// The engine keeps each fixture's collider in its user data.
bool naInterface(b2Fixture* f) {
    auto* c = reinterpret_cast<plat::BoxCollider2D*>(f->GetUserData().pointer);
    static const int camada = plat::layerIndex(kCamadaInterface);
    return c && c->gameObject().layer() == camada;
}

class FiltroInterface : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return !naInterface(a) && !naInterface(b) && b2ContactFilter::ShouldCollide(a, b);
    }
};

}  // namespace

void separarInterface(plat::Physics& physics) {
    static FiltroInterface filtro;
    physics.world().SetContactFilter(&filtro);
}

}  // namespace cena
