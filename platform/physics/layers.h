#pragma once
// Named layers; a mask has bit (1 << layer) for each layer it sees.
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

using LayerMask = uint32_t;
constexpr int kDefaultLayer = 0;
constexpr LayerMask kAllLayers = 0xffffffffu;

// The layer names of a scene (Scene::layers()).
class LayerTable {
public:
    int index(const std::string& name);  // registers new names (up to 31)
    LayerMask mask(const std::string& name) { return LayerMask(1) << index(name); }

private:
    std::vector<std::string> names_{"Default"};
};

}  // namespace plat
