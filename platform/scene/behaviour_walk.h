#pragma once
// The frame loop's walk over the scene's behaviours.
#include "platform/scene/behaviour.h"
#include "platform/scene/scene.h"

namespace plat {

// Calls f(owner, behaviour) on every behaviour in scene order, judging an
// object's activity before its first one; f returns false to pass over the
// object's other behaviours. Only the behaviours are walked, from a list
// kept by the scene: most objects and components are none. Objects created
// meanwhile wait for the next walk.
template <class F>
void eachBehaviourInOrder(const Scene& scene, F f) {
    const Scene::Snapshot<Scene::Held> held = scene.componentsPassing(holds<Behaviour>);
    ObjRef current;
    GameObject* o = nullptr;
    for (const Scene::Held& h : *held) {
        if (!(h.object == current)) {
            current = h.object;
            o = scene.resolve(current);
            if (o && !o->activeInHierarchy()) o = nullptr;
        }
        if (!o || h.index >= o->components().size()) continue;
        if (Behaviour* b = o->components()[h.index]->asBehaviour(); b && !f(current, *b)) o = nullptr;
    }
}

}  // namespace plat
