#pragma once
// The harness's finders for the battlefield's own dialogs while they show:
// "next_mission.<button>" and "game_over.<button>", where the button is
// btnleft, btnright, btnmainmenu or btnmissionselector.
namespace BattleTest {

void addDialogFinders();

}  // namespace BattleTest
