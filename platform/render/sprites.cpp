#include "platform/render/sprites.h"

#include <deque>

namespace plat {
namespace {

// A deque keeps descriptors in place while more are registered, so a
// pointer handed out by spriteDesc stays valid until clearSprites.
std::deque<SpriteDesc>& table() {
    static std::deque<SpriteDesc> sprites;
    return sprites;
}

}  // namespace

SpriteId registerSprite(SpriteDesc desc) {
    table().push_back(std::move(desc));
    return SpriteId(table().size() - 1);
}

const SpriteDesc* spriteDesc(SpriteId id) {
    if (id < 0 || size_t(id) >= table().size()) return nullptr;
    return &table()[size_t(id)];
}

void clearSprites() { table().clear(); }

}  // namespace plat
