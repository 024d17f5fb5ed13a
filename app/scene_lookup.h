#pragma once
// Finding scene objects by name for scripts and tests, hidden ones included.
#include <optional>
#include <string>

#include "platform/scene/scene.h"

namespace app {

// The active object of that name if there is one, else the first of that
// name in scene order; empty when none.
plat::ObjRef findByName(const plat::Scene& scene, const std::string& name);
// Where a tap on the object lands: the centre of its collider, or its
// position when it has none.
std::optional<plat::Vec3> touchCentre(const plat::Scene& scene, const std::string& name);

}  // namespace app
