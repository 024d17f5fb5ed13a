#pragma once
// Figures taken from child processes: start-up to the first present, the
// window's redraw rate, and peak memory.
#include <vector>

#include "bench/figures.h"

namespace bench {

// `rounds` interleaved runs of each program; medians.
std::vector<Figure> processFigures(int rounds);

}  // namespace bench
