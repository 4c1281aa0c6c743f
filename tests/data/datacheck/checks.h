#pragma once
// The rules of the data set, one group per function; each adds what it finds
// to the findings. Rule ids: F files, S strings, C ids across files and data
// rules (docs/data.md, "Checks").
#include "dataset.h"
#include "findings.h"

namespace DataCheck {

void checkFiles(const cDataSet& data, cFindings& findings);    // F1-F10
void checkStrings(const cDataSet& data, cFindings& findings);  // S1-S7
void checkUnits(const cDataSet& data, cFindings& findings);    // C1, C3, C5, C6
void checkTowers(const cDataSet& data, cFindings& findings);   // C7, C8
void checkWorlds(const cDataSet& data, cFindings& findings);   // C2, C11, C12, C13
void checkLayouts(const cDataSet& data, cFindings& findings);  // C9, C10, C14, C16, C17
void checkEffects(const cDataSet& data, cFindings& findings);  // C4, C15
// The HUD and the base's picture against cells, places, objects, road mouths.
void checkClearance(const cDataSet& data, cFindings& findings);  // C18
// The tower panel's prices against the tower's marks; the shop's tree inside
// its panel.
void checkPanelClearance(const cDataSet& data, cFindings& findings);  // C19
// The HUD's layouts against each other.
void checkHudClearance(const cDataSet& data, cFindings& findings);  // C20
// A tower on every buildable cell and extra place whole on the screen, the
// panel opened over it whole and off it.
void checkScreenEdges(const cDataSet& data, cFindings& findings);  // C21
// The won mission's dialog's labels, numbers and pictures apart; the pause
// hint's balloon off the paused banner.
void checkTextClearance(const cDataSet& data, cFindings& findings);  // C22, C23

// Shared helpers of the rules.
std::string describe(const std::vector<double>& values);
// The sound names looped by callers: their definitions need max_count >= 1.
const std::vector<std::string>& loopingSoundNames();

}  // namespace DataCheck
