#pragma once
// How the built-in player reads the board: which columns are open, where
// the waiting piece would complete a group, what it can afford.
#include <optional>
#include <vector>

#include "core/game_controller.h"
#include "platform/physics/physics_components.h"

namespace app::board {

struct Column {
    int index = 0;      // 0 to 4, left to right
    float x = 0;        // world x of the column head
    int groupSize = 0;  // pieces the waiting piece would join there (0: no group)
};

// Columns whose head cell is free, with what the waiting piece would do there.
std::vector<Column> openColumns(GameControllerClassicMode& gc);

// Centre of the object's collider, when it is shown and touchable.
std::optional<plat::Vec3> touchPoint(plat::ObjRef o);
// The field's touch area, when the scene has one.
std::optional<plat::Bounds2D> fieldArea(const GameControllerClassicMode& gc);

// The delete button would switch delete mode on now.
bool canAffordDeletion(const GameControllerClassicMode& gc);
// The field piece standing highest: the one a person would remove.
plat::ObjRef highestPiece(const GameControllerClassicMode& gc);
int fieldPieces(const GameControllerClassicMode& gc);
// The animator on the object is away from its idle state "Vazio".
bool showing(plat::ObjRef o);

}  // namespace app::board
