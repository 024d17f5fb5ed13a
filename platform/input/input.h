#pragma once
// Input as the game sees it: the touches of this frame and the accelerometer.
#include <vector>

#include "platform/math.h"

namespace plat {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;  // screen pixels, origin bottom-left
};

struct Input {
    std::vector<Touch> touches;          // this frame's touches
    Vec3 acceleration{0, -1, 0};         // in g; a resting phone reads about 1 g
    int touchCount() const { return int(touches.size()); }
    const Touch& touch(int i) const { return touches.at(size_t(i)); }
};

}  // namespace plat
