#pragma once
// The player's whole frame, drawing included: the built-in player's busy
// minute drawn at 1080x1920 by the software renderer, each frame only where
// it changed, against the 16.7 ms budget of a 60 Hz display.
#include <vector>

#include "bench/figures.h"

namespace bench {

std::vector<Figure> drawingFigures(double gameSeconds);

}  // namespace bench
