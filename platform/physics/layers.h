#pragma once
// Named layers; a mask has bit (1 << layer) for each layer it sees.
#include <cstdint>
#include <string>

namespace plat {

using LayerMask = uint32_t;
constexpr int kDefaultLayer = 0;
int layerIndex(const std::string& name);  // registers new names (up to 31)
inline LayerMask layerMask(const std::string& name) { return LayerMask(1) << layerIndex(name); }
constexpr LayerMask kAllLayers = 0xffffffffu;

}  // namespace plat
