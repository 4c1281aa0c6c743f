#pragma once
// How a test player puts a tower on a cell through the pointer. The dragged
// tower stands off the held pointer by the drag offset of game/towers.xml
// (screen units), so the pointer is held that far the other way.
#include "core/types.h"
#include "math/vector2.h"

class cGame;
namespace Harness {
class cGameHarness;
}

namespace BattleTest {

// Where the held pointer sets the dragged tower on the cell, in world units
// (as the battlefield hands the pointer on) and on the screen.
Vector2 heldPointer(cGame& battle, const Vector2& cell);
Vector2 dropPoint(cGame& battle, const Vector2& cell);
// A new tower of the type dropped on the cell: a press by the drop point,
// the drag the towers bar would start, the move and the release.
void dropNewTower(Harness::cGameHarness& game, cGame& battle, Int type, const Vector2& cell);
// A press on `from` (a bar or slot button), moved off it so that the drag
// starts, then on to the cell's drop point and released there.
void dragTo(Harness::cGameHarness& game, cGame& battle, const Vector2& from, const Vector2& cell);

}  // namespace BattleTest
