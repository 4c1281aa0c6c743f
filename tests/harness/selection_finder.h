#pragma once
// Finders for the selection screen and the shop while they are current:
// "world:<n>" (the world strip's icon), "mission:<n>" (the grid's icon,
// counted from 0) and "btnshop" on the selection screen; "buy" and "close"
// in the shop.
namespace Harness {

// Registers the finders once.
void addSelectionFinders();

}  // namespace Harness
