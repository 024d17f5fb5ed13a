#include "platform/scene/object_ref.h"

#include "platform/scene/scene.h"

namespace plat {

GameObject* ObjRef::get() const {
    const Scene* scene = Scene::current();
    return scene ? scene->resolve(*this) : nullptr;
}

}  // namespace plat
