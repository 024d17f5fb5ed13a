/*
 * Hands out positions in the list as sprite ids, so clear voids them all and numbering restarts at
 * 0.
 */
#include "platform/render/sprites.h"

namespace plat {

SpriteId SpriteTable::add(SpriteDesc desc) {
    sprites_.push_back(std::move(desc));
    return SpriteId(sprites_.size() - 1);
}

const SpriteDesc* SpriteTable::find(SpriteId id) const {
    if (id < 0 || size_t(id) >= sprites_.size()) return nullptr;
    return &sprites_[size_t(id)];
}

void SpriteTable::clear() { sprites_.clear(); }

}  // namespace plat
