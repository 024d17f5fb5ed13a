/*
 * Resolves names to scene objects and tap points, trying the scene's own find before walking all
 * its objects.
 */
#include "app/scene_lookup.h"

#include "platform/physics/physics_components.h"

namespace app {

plat::ObjRef findByName(const plat::Scene& scene, const std::string& name) {
    if (plat::ObjRef o = scene.find(name)) return o;
    for (plat::ObjRef o : scene.allObjects())
        if (o && o->name() == name) return o;
    return {};
}

std::optional<plat::Vec3> touchCentre(const plat::Scene& scene, const std::string& name) {
    plat::ObjRef o = findByName(scene, name);
    if (!o) return std::nullopt;
    if (const auto* c = o->getComponent<plat::BoxCollider2D>()) {
        const plat::Bounds2D b = c->bounds();
        // The midpoint of the bounds: x from 2 to 6 gives 4, with z fixed at 0.
        return plat::Vec3{(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2, 0};
    }
    return o->position();
}

}  // namespace app
