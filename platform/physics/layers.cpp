#include "platform/physics/layers.h"

#include <vector>

#include "platform/log.h"

namespace plat {

namespace {
std::vector<std::string>& layerNames() {
    static std::vector<std::string> names{"Default"};
    return names;
}
}  // namespace

int layerIndex(const std::string& name) {
    auto& names = layerNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return int(i);
    if (names.size() >= 31) {
        logLine("layer " + name + " does not fit in 31 layers; using Default");
        return kDefaultLayer;
    }
    names.push_back(name);
    return int(names.size()) - 1;
}

}  // namespace plat
