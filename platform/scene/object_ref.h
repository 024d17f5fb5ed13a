#pragma once
// A handle to a scene object: its scene, slot index and generation. A handle
// to a destroyed object, or to an object of a scene that is gone, tests as
// absent instead of dangling.
#include <cstdint>
#include <functional>

namespace plat {

class GameObject;
class Scene;

class ObjRef {
public:
    ObjRef() = default;
    ObjRef(uint16_t scene, uint32_t index, uint32_t generation) : index_(index), generation_(generation), scene_(scene) {}

    GameObject* get() const;  // nullptr when empty or destroyed
    bool alive() const { return get() != nullptr; }
    explicit operator bool() const { return alive(); }
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }

    // Identity compare: two handles to the same live or dead slot generation.
    bool operator==(const ObjRef& o) const {
        return index_ == o.index_ && generation_ == o.generation_ && scene_ == o.scene_;
    }
    Scene* scene() const;  // null for an empty handle or a scene that is gone
    uint32_t index() const { return index_; }
    uint32_t generation() const { return generation_; }
    void reset() { *this = ObjRef{}; }

private:
    uint32_t index_ = 0;       // slot 0 is never used, so a default handle is empty
    uint32_t generation_ = 0;
    uint16_t scene_ = 0;       // the scene's number among the live ones; 0: none
};

}  // namespace plat

template <>
struct std::hash<plat::ObjRef> {
    size_t operator()(const plat::ObjRef& r) const noexcept {
        return size_t((uint64_t(r.generation()) << 32) ^ r.index());
    }
};
