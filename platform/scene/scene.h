#pragma once
// The scene: every live object, stored in generation-checked slots.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene/game_object.h"

namespace plat {

class Scene {
public:
    Scene();
    ~Scene();
    static Scene* current();  // the scene ObjRef::get() resolves against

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

    GameObject* resolve(ObjRef r) const;

    // Template objects are kept inactive; clones copy their active flag as true.
private:
    friend class GameObject;  // re-parenting moves objects between roots and children
    struct Slot {
        std::unique_ptr<GameObject> obj;
        uint32_t generation = 1;
    };
    void destroyNow(ObjRef obj);
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<ObjRef> roots_;
    std::vector<ObjRef> pendingDestroy_;
};

}  // namespace plat
