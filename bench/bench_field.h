#pragma once
// A field of pieces on the real scene and controller, for frame benchmarks:
// the pieces come in through a saved game placed on the lattice's cells.
// The lid over the walls is taken away, so that a lifted pile can fall.
#include <box2d/box2d.h>

#include <vector>

#include "support/game_fixture.h"

namespace bench {

// The 18 cells, lowest row first (left to right within a row).
const std::vector<plat::Vec2>& cellsBottomUp();
// Face-to-face neighbours on the lattice.
bool neighbours(plat::Vec2 a, plat::Vec2 b);

// Values for the lowest `count` cells with no two equal neighbours, so
// nothing merges.
std::vector<int> valuesWithoutGroups(int count);

// A full field holding one connected group of `size` equal pieces amid
// pieces that form no group; `member` is the group's cell lowest in the list.
struct GroupLayout {
    std::vector<int> values;
    int member = 0;
    int value = 0;
};
GroupLayout groupLayout(int size);

class Field {
public:
    // values[i] goes in cellsBottomUp()[i]. Runs the start-up; the game is
    // in play with the pieces on their cells.
    explicit Field(const std::vector<int>& values);

    vantorel::test::GameHarness& game() { return game_; }
    GameControllerClassicMode& gc() { return game_.gc(); }
    std::vector<plat::ObjRef> pieces() { return game_.pieces(); }
    plat::ObjRef pieceInCell(int cell);

    // One engine frame holding exactly one physics step.
    void frame();
    // Frames until every body sleeps, with the pile left at rest in the
    // state it had; false when that takes over 10 s.
    bool sleep();
    int awakeBodies();

    // Every piece lifted `kLift` above its cell, at rest, awake: the pile
    // falls as one for longer than a batch of frames.
    void liftScene();

    static constexpr float kLift = 2.0f;

private:
    std::vector<b2Body*> pieceBodies();

    vantorel::test::GameHarness game_;
    std::vector<plat::Vec2> cells_;  // the cell of each piece, in child order
};

}  // namespace bench
