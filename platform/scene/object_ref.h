#pragma once
// A handle to a scene object: slot index plus generation. A handle to a
// destroyed object tests as absent instead of dangling.
#include <cstdint>
#include <functional>

namespace plat {

class GameObject;

class ObjRef {
public:
    ObjRef() = default;
    ObjRef(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}

    GameObject* get() const;  // nullptr when empty or destroyed
    bool alive() const { return get() != nullptr; }
    explicit operator bool() const { return alive(); }
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }

    // Identity compare: two handles to the same live or dead slot generation.
    bool operator==(const ObjRef& o) const { return index_ == o.index_ && generation_ == o.generation_; }
    uint32_t index() const { return index_; }
    uint32_t generation() const { return generation_; }
    void reset() { index_ = 0; generation_ = 0; }

private:
    uint32_t index_ = 0;       // slot 0 is never used, so a default handle is empty
    uint32_t generation_ = 0;
};

}  // namespace plat

template <>
struct std::hash<plat::ObjRef> {
    size_t operator()(const plat::ObjRef& r) const noexcept {
        return size_t((uint64_t(r.generation()) << 32) ^ r.index());
    }
};
