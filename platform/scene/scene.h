#pragma once
// The scene: every live object, stored in generation-checked slots.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/scene/game_object.h"

namespace plat {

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
    // The scene ObjRef::get() resolves against. Inline, like resolve(): every
    // handle dereference goes through both.
    static Scene* current() { return current_; }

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
    static inline Scene* current_ = nullptr;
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
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<ObjRef> roots_;
    std::vector<ObjRef> pendingDestroy_;
};

}  // namespace plat
