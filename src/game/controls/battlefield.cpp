/*
 * One pointer local to this file holds the loaded battlefield; setBattlefield replaces it and
 * getBattlefield reads it.
 */
#include "game/controls/battlefield.h"

namespace {

iBattlefield* g_battlefield = nullptr;

}  // namespace

iBattlefield* getBattlefield() { return g_battlefield; }

void setBattlefield(iBattlefield* battlefield) { g_battlefield = battlefield; }
