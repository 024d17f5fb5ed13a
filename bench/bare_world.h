#pragma once
// The floor of the frame figures: a plain Box2D world of its own holding
// copies of a field's pieces (shape, mass, friction, placement) and of its
// fixed colliders (floor teeth, side walls), and nothing else: no sensors,
// shapeless bodies, contact listener, scene or game.
#include <box2d/box2d.h>

#include <vector>

#include "bench/bench_field.h"

namespace bench {

class BareWorld {
public:
    // Copies the field's pieces where they are now, which become their cells.
    explicit BareWorld(Field& field);

    // Every piece `Field::kLift` above its cell, still and awake.
    void lift();
    // One step as the engine takes it.
    void step();
    // Steps until every piece sleeps; false when that takes over 10 s.
    bool sleep();
    int awake() const;

private:
    b2World world_{b2Vec2(0, 0)};
    std::vector<b2Body*> pieces_;
    std::vector<b2Vec2> cells_;
};

}  // namespace bench
