#pragma once
// A fingerprint of everything that decides how one draw item looks: equal
// fingerprints on two frames mean equal pixels, so the item need not be drawn
// again.
#include <cstdint>

#include "platform/render/scene_renderer.h"
#include "platform/render/view.h"

namespace plat::render {

uint64_t itemState(const DrawItem& item, const View& view);

}  // namespace plat::render
