#pragma once
// The scene: every live object, stored in generation-checked slots.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/physics/layers.h"
#include "platform/scene/game_object.h"

namespace plat {

class Engine;
class Physics;
class SpriteTable;
namespace routines {
class Scheduler;
}

// The process's table of live scenes, which handles name by number.
namespace scenes {
uint16_t enter(Scene& scene);  // a free number for a new scene
void leave(uint16_t number);
Scene* find(uint16_t number);  // null when none has it
}  // namespace scenes

template <class C>
bool holds(const Component& c) {
    return componentAs<C>(const_cast<Component&>(c)) != nullptr;
}
template <>
inline bool holds<Behaviour>(const Component& c) {
    return const_cast<Component&>(c).asBehaviour() != nullptr;
}

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The engine running this scene, and its physics: set once by the engine.
    // A scene on its own (a test of the object tree) has neither.
    void attach(Engine& engine, Physics& physics);
    bool hasEngine() const { return engine_ != nullptr; }
    Engine& engine() const;  // logs and stops the process when there is none
    Physics* physics() const { return physics_; }
    // What belongs to the scene beside its objects: the routines' clock and
    // passes, the drawn sprites and the layer names.
    routines::Scheduler& routines() { return *routines_; }
    SpriteTable& sprites() { return *sprites_; }
    const SpriteTable& sprites() const { return *sprites_; }
    LayerTable& layers() { return layers_; }

    ObjRef create(std::string name, ObjRef parent = {});
    // Deep copy of the object, its components and children. Clones are
    // placed at world position/rotation, or under a parent at local zero.
    ObjRef instantiate(ObjRef templ, Vec3 worldPos, float worldRotDeg);
    ObjRef instantiate(ObjRef templ, ObjRef parent);
    ObjRef instantiate(ObjRef templ);  // same place, same parent as the template

    // Deferred: gone at the frame's destroy point; still a child until then.
    void destroy(ObjRef obj);
    void destroyImmediate(ObjRef obj);
    void flushDestroys();  // engine: the frame's destroy point
    void clear();          // destroys everything (scene reload)

    // First active object with this name, in scene order.
    ObjRef find(const std::string& name) const;
    // Root objects in creation order, then depth first: scene order.
    std::vector<ObjRef> allObjects() const;
    std::vector<ObjRef> roots() const;

    // The objects, in scene order, that hold a component passing `test`
    // (e.g. holds<Behaviour>), so the frame loop's passes skip the many bare
    // objects. Each list is worked out again only after an object is
    // re-parented or given a component; objects destroyed meanwhile may
    // still be named in it and no longer resolve. A list is shared, not
    // copied, and stays as it is while held: keep the pointer while walking.
    using ComponentTest = bool (*)(const Component&);
    template <class T>
    using Snapshot = std::shared_ptr<const std::vector<T>>;
    Snapshot<ObjRef> objectsHolding(ComponentTest test) const;
    // The same, one entry per component that passes: components are never
    // taken off a live object, so the index keeps naming it.
    struct Held {
        ObjRef object;
        size_t index = 0;
    };
    Snapshot<Held> componentsPassing(ComponentTest test) const;

    GameObject* resolve(ObjRef r) const {
        if (r.index() == 0 || r.index() >= slots_.size()) return nullptr;
        const Slot& s = slots_[r.index()];
        return s.generation == r.generation() ? s.obj.get() : nullptr;
    }

    // Template objects are kept inactive; clones copy their active flag as true.
private:
    friend class GameObject;  // re-parenting moves objects between roots and children
    struct Slot {
        std::unique_ptr<GameObject> obj;
        uint32_t generation = 1;
    };
    void destroyNow(ObjRef obj);
    void structureChanged() { ++structure_; }
    void holdersChanged() {
        ++structure_;
        ++holders_;
    }
    const std::vector<ObjRef>& order() const;

    struct Cached {
        uint64_t version = 0;
        std::vector<ObjRef> objects;
    };
    uint64_t transformStamps_ = 0;  // the last stamp an object's transform change took
    uint64_t structure_ = 1;  // any change of the tree
    uint64_t holders_ = 1;    // changes that can add to a holder list or reorder it
    mutable Cached order_;
    // One list per test, made again when the holders have changed since.
    template <class T>
    struct CachedList {
        uint64_t version = 0;
        Snapshot<T> list;
    };
    template <class T>
    using ListsByTest = std::vector<std::pair<ComponentTest, CachedList<T>>>;
    template <class T, class Make>
    Snapshot<T> cachedList(ListsByTest<T>& lists, ComponentTest test, Make make) const;
    mutable ListsByTest<ObjRef> holding_;
    mutable ListsByTest<Held> passing_;
    uint16_t number_;
    Engine* engine_ = nullptr;
    Physics* physics_ = nullptr;
    std::unique_ptr<routines::Scheduler> routines_;
    std::unique_ptr<SpriteTable> sprites_;
    LayerTable layers_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<ObjRef> roots_;
    std::vector<ObjRef> pendingDestroy_;
};

}  // namespace plat
