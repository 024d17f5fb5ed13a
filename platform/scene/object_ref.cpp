#include "platform/scene/object_ref.h"

#include <array>
#include <atomic>
#include <cstdlib>

#include "platform/log.h"
#include "platform/scene/scene.h"

namespace plat {

namespace {
// The live scenes by number. A number is taken again once its scene is
// gone; the handles of the old scene still resolve to nothing there, since
// generations are unique across every scene of the process.
constexpr size_t kMaxScenes = 256;
std::array<std::atomic<Scene*>, kMaxScenes> gScenes{};
}  // namespace

namespace scenes {

uint16_t enter(Scene& scene) {
    for (size_t i = 1; i < kMaxScenes; ++i) {
        Scene* none = nullptr;
        if (gScenes[i].compare_exchange_strong(none, &scene)) return uint16_t(i);
    }
    logLine("more than " + std::to_string(kMaxScenes - 1) + " scenes at once: no room for another");
    std::abort();
}

void leave(uint16_t number) { gScenes[number].store(nullptr); }

Scene* find(uint16_t number) { return gScenes[number].load(std::memory_order_relaxed); }

}  // namespace scenes

Scene* ObjRef::scene() const { return scenes::find(scene_); }

GameObject* ObjRef::get() const {
    const Scene* scene = scenes::find(scene_);
    return scene ? scene->resolve(*this) : nullptr;
}

}  // namespace plat
