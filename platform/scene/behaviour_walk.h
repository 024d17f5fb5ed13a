#pragma once
// The frame loop's walks over the scene's behaviours.
#include <cstdint>
#include <vector>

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

// The behaviours one frame pass calls, in scene order: most of a scene's
// behaviours have no frame step, are started, or run no routine, and a pass
// need not look at them every frame. Made from the scene's behaviours that
// pass `keep`, made again when those or the caller's `version` change (the
// caller bumps it when a behaviour may start passing), and thinned of those
// that no longer pass after their turn.
class BehaviourRoster {
public:
    // Calls f as eachBehaviourInOrder does, on the roster's behaviours.
    template <class Keep, class F>
    void each(const Scene& scene, uint64_t version, Keep keep, F f) {
        refresh(scene, version, keep);
        ObjRef current;
        GameObject* o = nullptr;
        bool passOver = false;
        size_t kept = 0;
        for (size_t i = 0; i < entries_.size(); ++i) {
            const Scene::Held h = entries_[i];
            if (!(h.object == current)) {
                current = h.object;
                o = scene.resolve(current);
                passOver = !o || !o->activeInHierarchy();
            }
            Behaviour* b = o && h.index < o->components().size() ? o->components()[h.index]->asBehaviour() : nullptr;
            if (!b) continue;  // its object is gone for good
            if (!passOver && !f(current, *b)) passOver = true;
            o = scene.resolve(current);  // f may have destroyed it, and b with it
            if (o && keep(*b)) entries_[kept++] = h;
        }
        entries_.resize(kept);
    }

private:
    template <class Keep>
    void refresh(const Scene& scene, uint64_t version, Keep keep) {
        Scene::Snapshot<Scene::Held> all = scene.componentsPassing(holds<Behaviour>);
        if (all == from_ && version == version_) return;
        entries_.clear();
        for (const Scene::Held& h : *all) {
            GameObject* o = scene.resolve(h.object);
            Behaviour* b = o && h.index < o->components().size() ? o->components()[h.index]->asBehaviour() : nullptr;
            if (b && keep(*b)) entries_.push_back(h);
        }
        from_ = std::move(all);
        version_ = version;
    }

    Scene::Snapshot<Scene::Held> from_;
    uint64_t version_ = 0;
    std::vector<Scene::Held> entries_;
};

}  // namespace plat
