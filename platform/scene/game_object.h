#pragma once
// Scene object: name, active flag, layer, parent and ordered children,
// local transform (position, rotation about the view axis in degrees, scale)
// and components.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"

namespace plat {

class Scene;

class GameObject {
public:
    ObjRef ref() const { return self_; }
    Scene& scene() const { return *scene_; }  // the scene that made it

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool a);

    int layer() const { return layer_; }
    void setLayer(int l);

    // Hierarchy. setParent keeps the world position (and rotation).
    ObjRef parent() const { return parent_; }
    void setParent(ObjRef p, bool keepWorld = true);
    int childCount() const { return int(children_.size()); }
    ObjRef child(int i) const;                // empty when out of range
    ObjRef findChild(const std::string& name) const;  // direct children only
    const std::vector<ObjRef>& children() const { return children_; }

    // Transform.
    Vec3 localPosition() const { return localPos_; }
    void setLocalPosition(Vec3 p);
    float localRotation() const { return localRotDeg_; }  // about the view axis
    void setLocalRotation(float deg);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);
    Vec3 position() const;               // world
    void setPosition(Vec3 world);
    float rotation() const;              // world, degrees
    Vec3 right() const;                  // world unit axes of the object
    Vec3 up() const;
    Vec3 lossyScale() const;
    // Maps a local point to world space, and back.
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    // Components.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& r = *c;
        attach(std::move(c));
        return r;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (T* t = componentAs<T>(*c)) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool pendingDestroy() const { return pendingDestroy_; }
    // Grows, unique within the scene, each time this object's own transform or
    // parent changes: the highest stamp on the way up changes with the world
    // transform.
    uint64_t transformStamp() const { return transformStamp_; }

private:
    friend class Scene;
    void attach(std::unique_ptr<Component> c);
    void transformChanged();  // notifies physics of this object and its subtree
    void refreshActivity();   // after this object's flag or parent changed

    ObjRef self_;
    Scene* scene_ = nullptr;
    std::string name_;
    bool active_ = true;
    // Kept up to date by every activity and parent change: the frame loop asks
    // it of every holder of a behaviour, an animator or a body each frame.
    bool activeInHierarchy_ = true;
    int layer_ = 0;
    ObjRef parent_;
    std::vector<ObjRef> children_;
    Vec3 localPos_;
    float localRotDeg_ = 0;
    Vec3 localScale_{1, 1, 1};
    uint64_t transformStamp_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
    bool pendingDestroy_ = false;
};

}  // namespace plat
