// The built data set (bin/data) against the rules of docs/data.md: every
// file the game opens exists and reads through the engine's and the game's
// readers (F), every string key resolves and every text fits (S), names and
// data rules agree across files (C). Errors fail; warnings are printed for
// whoever tunes the data.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include "checks.h"
#include "test_support.h"

namespace {

using DataCheck::cDataSet;
using DataCheck::cFindings;

const cDataSet& dataSet() {
  static const cDataSet data(TestSupport::binDir(), TestSupport::sourceDir());
  return data;
}

// Runs one group of rules, prints its warnings and fails on its errors.
void expectClean(const std::function<void(const cDataSet&, cFindings&)>& check, const std::string& rules) {
  cFindings findings;
  check(dataSet(), findings);
  for (const std::string& line : findings.warnings(rules)) std::cout << line << "\n";
  const std::vector<std::string> errors = findings.errors(rules);
  std::string text;
  for (const std::string& line : errors) text += line + "\n";
  EXPECT_TRUE(errors.empty()) << errors.size() << " finding(s):\n" << text;
}

TEST(DataFiles, EveryFileTheGameOpensExistsAndReads) {
  ASSERT_FALSE(dataSet().packEntries().empty()) << "no default.pack in "
                                                << "bin/data";
  expectClean(DataCheck::checkFiles, "F");
}

TEST(DataFiles, TheCheckReachesTheRootsTheCodeOpensAndBothWorlds) {
  EXPECT_TRUE(dataSet().codeRoots().count("game/worlds.xml"));
  EXPECT_TRUE(dataSet().codeRoots().count("particles/particles.xml"));
  EXPECT_NE(dataSet().xml("game/world_0.xml"), nullptr);
  EXPECT_NE(dataSet().xml("game/world_1.xml"), nullptr);
  EXPECT_TRUE(dataSet().reached().count("game/maps/w1_m11.mask"));
  EXPECT_GT(dataSet().references().size(), 300u);
}

TEST(DataStrings, EveryKeyResolvesAndEveryTextFitsItsFont) { expectClean(DataCheck::checkStrings, "S"); }

TEST(DataRules, EnemiesBulletsMarksAndSoundsAgreeByName) {
  expectClean(DataCheck::checkUnits, "C1");
  expectClean(DataCheck::checkUnits, "C3");
  expectClean(DataCheck::checkUnits, "C5");
  expectClean(DataCheck::checkUnits, "C6");
}

TEST(DataRules, TowerTypesAndNodesMatchEverywhereWithLivableValues) { expectClean(DataCheck::checkTowers, "C"); }

TEST(DataRules, MissionsRoadsMasksAndTheTutorialTargetHold) { expectClean(DataCheck::checkWorlds, "C"); }

TEST(DataRules, NothingBuildableAndNoPropOrRoadMouthLiesUnderTheHudOrTheBase) {
  expectClean(DataCheck::checkClearance, "C18");
}

TEST(DataRules, NoPriceLiesOnATowersMarksAndTheShopsTreeKeepsInsideItsPanel) {
  expectClean(DataCheck::checkPanelClearance, "C19");
}

TEST(DataRules, TheHudsLayoutsKeepClearOfEachOther) { expectClean(DataCheck::checkHudClearance, "C20"); }

TEST(DataRules, ATowerOnAnyCellOrPlaceStandsWholeOnTheScreenWithItsPanelAroundIt) {
  expectClean(DataCheck::checkScreenEdges, "C21");
}

TEST(DataRules, TheWonMissionsDialogKeepsItsTextsApart) { expectClean(DataCheck::checkTextClearance, "C22"); }

TEST(DataRules, ThePauseHintKeepsClearOfThePausedBanner) { expectClean(DataCheck::checkTextClearance, "C23"); }

TEST(DataRules, IndexedListsValueFormsAndBakedLayoutsHold) { expectClean(DataCheck::checkLayouts, "C"); }

TEST(DataRules, EveryEffectIsListedAndBattleEffectsEnd) { expectClean(DataCheck::checkEffects, "C"); }

}  // namespace
