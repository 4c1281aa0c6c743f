#pragma once
// The harness's finders for the loaded battlefield: "hud#<id>" for a HUD
// widget, "confirmation.btnleft" and "confirmation.btnright" for the open
// question's buttons.
namespace BattleTest {

void addBattleFinders();

}  // namespace BattleTest
