/*
 * Walks a tower onto a cell through the harness pointer, with frames after each press, move and
 * release so that the game handles each step on its own. heldPointer takes the floated tower's
 * drag offset, divides it by the zoom to turn screen units into world units, and subtracts it from
 * the cell. dropPoint turns that point into screen coordinates. dropNewTower presses 4 units off
 * the drop point and starts the drag itself; dragTo moves 12 units down before heading to the
 * cell.
 */
#include "tower_drag.h"

#include "game/combat/floatedtower.h"
#include "game/combat/towersmanager.h"
#include "game/controls/panzoom.h"
#include "game/game.h"
#include "game_harness.h"

namespace BattleTest {

namespace {

void moveAndRelease(Harness::cGameHarness& game, const Vector2& to) {
  game.pointerMove(to);
  game.frames(2);
  game.pointerUp(to);
  game.frames(2);
}

}  // namespace

Vector2 heldPointer(cGame& battle, const Vector2& cell) {
  // With a drag offset of (0, −40) at zoom 2, the pointer is held 20 world units below the cell.
  return cell - battle.getTowers()->getFloated().getDelta().scaledBy(1.0f / battle.getPanZoom()->getZoom());
}

Vector2 dropPoint(cGame& battle, const Vector2& cell) {
  Vector2 screen = heldPointer(battle, cell);
  battle.getPanZoom()->worldToScreen(screen);
  return screen;
}

void dropNewTower(Harness::cGameHarness& game, cGame& battle, Int type, const Vector2& cell) {
  const Vector2 screen = dropPoint(battle, cell);
  game.pointerDown(screen + Vector2(4.0f, 4.0f));
  game.frames(1);
  battle.getTowers()->startDrag(type, kDragNewTower);
  moveAndRelease(game, screen);
}

void dragTo(Harness::cGameHarness& game, cGame& battle, const Vector2& from, const Vector2& cell) {
  game.pointerDown(from);
  game.frames(1);
  game.pointerMove(from + Vector2(0.0f, 12.0f));
  game.frames(1);
  moveAndRelease(game, dropPoint(battle, cell));
}

}  // namespace BattleTest
