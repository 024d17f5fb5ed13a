#pragma once
// How still the field holds over seeded automatic play: how high resting
// pieces are thrown by shakes, whether any leaves over the walls, and how
// often a launch rests where the landing preview showed.
#include <vector>

#include "bench/figures.h"

namespace bench {

std::vector<Figure> fieldFigures(int games);

}  // namespace bench
