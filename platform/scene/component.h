#pragma once
// Base of everything attached to a scene object.
#include <memory>
#include <type_traits>

#include "platform/scene/object_ref.h"

namespace plat {

class Behaviour;
class Engine;
class GameObject;
class Scene;

class Component {
public:
    virtual ~Component() = default;
    // Deep copy for template cloning; the clone is attached by the caller.
    virtual std::unique_ptr<Component> clone() const = 0;

    GameObject& gameObject() const { return *owner_; }
    bool attached() const { return owner_ != nullptr; }
    // The scene of its object and the engine running it; asked of a
    // component no object holds, or of a scene without an engine, they log
    // and stop the process.
    Scene& scene() const;
    Engine& engine() const;
    // The behaviour this is, if it is one: the frame loop asks every
    // component of every behaviour holder several times a frame, and a
    // failed dynamic_cast costs a walk of the class chain.
    virtual Behaviour* asBehaviour() { return nullptr; }
    // One address per concrete component type: finding a final type by it
    // is a compare where a dynamic_cast walks the class chain, and the game
    // looks up a piece's body and sprite every frame.
    virtual const void* typeKey() const { return nullptr; }
    ObjRef objRef() const;

    // Engine use: called when attached or when its object goes (in)active.
    virtual void onAttached() {}
    virtual void onDetached() {}

private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

template <class T>
inline constexpr char kComponentKey = 0;

// CRTP helper that implements clone() by copy construction.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    using ComponentType = Derived;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    const void* typeKey() const override { return &kComponentKey<Derived>; }
};

// A final component type made through ComponentOf is found by its key: no
// other type can share it.
template <class T>
constexpr bool keyedExactly() {
    if constexpr (requires { typename T::ComponentType; })
        return std::is_final_v<T> && std::is_same_v<typename T::ComponentType, T>;
    else
        return false;
}

// The component as a T, or null: a compare of keys for a final type, a
// dynamic_cast for any other.
template <class T>
T* componentAs(Component& c) {
    if constexpr (keyedExactly<T>())
        return c.typeKey() == &kComponentKey<T> ? static_cast<T*>(&c) : nullptr;
    else
        return dynamic_cast<T*>(&c);
}

}  // namespace plat
