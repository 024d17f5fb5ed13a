#pragma once
// Mouse dragging of the scene's sliders (the pause screen's settings): a
// press on a shown slider grabs it, moves set its value, release lets go.
#include "platform/scene/scene.h"

namespace plat {

class SliderDrag {
public:
    void press(Scene& scene, Vec2 world);
    void move(Vec2 world);
    void release() { grabbed_.reset(); }
    bool dragging() const { return grabbed_.alive(); }

private:
    ObjRef grabbed_;
};

}  // namespace plat
