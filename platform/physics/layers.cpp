/*
 * Finds a layer's number by name, adding names it has not met.
 */
#include "platform/physics/layers.h"

#include "platform/log.h"

namespace plat {

int LayerTable::index(const std::string& name) {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return int(i);
    // Default counts too, so numbers stop at 30; further names share Default's.
    if (names_.size() >= 31) {
        logLine("layer " + name + " does not fit in 31 layers; using Default");
        return kDefaultLayer;
    }
    names_.push_back(name);
    return int(names_.size()) - 1;
}

}  // namespace plat
