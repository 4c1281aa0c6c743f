#pragma once
// Finders for the selection screen and the shop while they are current:
// "world:<n>" (the world strip's icon), "mission:<n>" (the grid's icon,
// counted from 0) and "btnshop" on the selection screen; "buy" and "close"
// in the shop.
class cSelectionManager;
class cShop;

namespace Harness {

// The selection screen's manager and the shop, or null when their mode has
// no screen.
cSelectionManager* selectionScreen();
cShop* shopScreen();

// Registers the finders once.
void addSelectionFinders();

}  // namespace Harness
