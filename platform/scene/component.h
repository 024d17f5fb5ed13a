#pragma once
// Base of everything attached to a scene object.
#include <memory>

#include "platform/scene/object_ref.h"

namespace plat {

class Behaviour;
class GameObject;

class Component {
public:
    virtual ~Component() = default;
    // Deep copy for template cloning; the clone is attached by the caller.
    virtual std::unique_ptr<Component> clone() const = 0;

    GameObject& gameObject() const { return *owner_; }
    // The behaviour this is, if it is one: the frame loop asks every
    // component of every behaviour holder several times a frame, and a
    // failed dynamic_cast costs a walk of the class chain.
    virtual Behaviour* asBehaviour() { return nullptr; }
    ObjRef objRef() const;

    // Engine use: called when attached or when its object goes (in)active.
    virtual void onAttached() {}
    virtual void onDetached() {}

private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

// CRTP helper that implements clone() by copy construction.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace plat
