#include "resource/hold_budget.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "budget_limit.h"

namespace Engine {
namespace {

Int lineCount(const std::string& text) {
  Int lines = 0;
  for (const char c : text) lines += c == '\n';
  return lines;
}

TEST(HoldBudget, ChargesThatFitAreHeldUntilTheirHoldersLetGoAndTheRestAreRefusedWithOneLine) {
  ASSERT_EQ(setenv("ORVANTA_LOG", "stderr", 1), 0);
  // Sizes past every kind's floor.
  TestSupport::BudgetLimit limit(cHoldBudget::instance().held() + 100000);
  const cHoldBudget::Bytes before = cHoldBudget::instance().held();
  ::testing::internal::CaptureStderr();
  {
    cHoldCharge first;
    EXPECT_TRUE(first.take(60000, "a.png", eHeldKind::document));
    cHoldCharge second;
    EXPECT_FALSE(second.take(40001, "b.png", eHeldKind::document));
    EXPECT_EQ(second.bytes(), 0u);
    EXPECT_TRUE(second.take(40000, "c.png", eHeldKind::document));
    EXPECT_EQ(cHoldBudget::instance().held(), before + 100000);
    const cHoldCharge moved(std::move(first));
    EXPECT_EQ(first.bytes(), 0u);
    EXPECT_FALSE(cHoldCharge().take(~cHoldBudget::Bytes(0), "huge.wav", eHeldKind::sound));
    EXPECT_EQ(cHoldBudget::instance().held(), before + 100000);
  }
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(cHoldBudget::instance().held(), before);
  EXPECT_EQ(lineCount(logged), 2);
  EXPECT_NE(logged.find("'b.png' is not loaded"), std::string::npos);
  EXPECT_NE(logged.find("'huge.wav' is not loaded"), std::string::npos);
  EXPECT_EQ(logged.find("c.png"), std::string::npos);
}

// A share taken again is tried in place of itself: it grows into the room
// beside the rest of what is held, shrinks at once, and when its
// replacement does not fit it stays as it was (the work it paid for stays
// paid for), with the one line naming the file.
TEST(HoldBudget, AShareTakenAgainIsReplacedOnlyWhenItsReplacementFits) {
  ASSERT_EQ(setenv("ORVANTA_LOG", "stderr", 1), 0);
  const struct {
    cHoldBudget::Bytes share, other, wanted;
    bool fits;
  } cases[] = {{60000, 0, 90000, true},     {60000, 0, 100000, true},  {60000, 0, 100001, false},
               {60000, 30000, 70000, true}, {60000, 30000, 70001, false}, {60000, 30000, 2000, true},
               {60000, 0, ~cHoldBudget::Bytes(0), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.share) + " then " + std::to_string(c.wanted) + " beside " + std::to_string(c.other));
    TestSupport::BudgetLimit limit(cHoldBudget::instance().held() + 100000);
    const cHoldBudget::Bytes before = cHoldBudget::instance().held();
    ::testing::internal::CaptureStderr();
    {
      cHoldCharge other, share;
      if (c.other > 0) {
        ASSERT_TRUE(other.take(c.other, "other.xml", eHeldKind::document));
      }
      ASSERT_TRUE(share.take(c.share, "map.xml", eHeldKind::document));
      EXPECT_EQ(share.take(c.wanted, "map.xml", eHeldKind::document), c.fits);
      const cHoldBudget::Bytes kept = c.fits ? c.wanted : c.share;
      EXPECT_EQ(share.bytes(), kept);
      EXPECT_EQ(cHoldBudget::instance().held(), before + c.other + kept);
    }
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(cHoldBudget::instance().held(), before);
    EXPECT_EQ(lineCount(logged), c.fits ? 0 : 1) << logged;
    if (!c.fits) {
      EXPECT_NE(logged.find("'map.xml' is not loaded: its " + std::to_string(c.wanted) + " bytes"), std::string::npos)
          << logged;
    }
  }
}

struct TinyHolders {
  const char* label;
  eHeldKind kind;
  const char* plural;
};

class HoldBudgetOfTinyHolders : public ::testing::TestWithParam<TinyHolders> {};

// Holders of a byte each are charged their kind's floor, what holding one
// costs whatever its bytes: the budget holds as many as their floors fit.
// Each refusal is told on its line up to the lines a kind tells; one line
// then says that the rest of that kind are not told, and no other kind's
// lines are held back by them.
TEST_P(HoldBudgetOfTinyHolders, AreChargedTheirKindsFloorAndPastManyRefusalsTellOneLine) {
  const TinyHolders& c = GetParam();
  ASSERT_EQ(setenv("ORVANTA_LOG", "stderr", 1), 0);
  constexpr int kFitting = 50;
  const int holders = kFitting + static_cast<int>(cHoldBudget::kToldRefusals) * 3;
  const cHoldBudget::Bytes floor = cHoldBudget::floorOf(c.kind);
  ASSERT_GE(floor, 64u);
  const cHoldBudget::Bytes before = cHoldBudget::instance().held();
  TestSupport::BudgetLimit limit(before + floor * kFitting + floor / 2);
  const eHeldKind other = c.kind == eHeldKind::sound ? eHeldKind::picture : eHeldKind::sound;
  ::testing::internal::CaptureStderr();
  {
    std::vector<cHoldCharge> charges(static_cast<std::size_t>(holders));
    int taken = 0;
    for (int i = 0; i < holders; ++i) taken += charges[std::size_t(i)].take(1, "f" + std::to_string(i), c.kind);
    EXPECT_EQ(taken, kFitting);
    EXPECT_EQ(charges.front().bytes(), floor);
    EXPECT_EQ(cHoldBudget::instance().held(), before + floor * kFitting);
    EXPECT_FALSE(cHoldCharge().take(floor, "other", other));
  }
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(cHoldBudget::instance().held(), before);
  EXPECT_EQ(lineCount(logged), static_cast<Int>(cHoldBudget::kToldRefusals) + 2) << logged;
  const std::string last = "'f" + std::to_string(kFitting + cHoldBudget::kToldRefusals - 1) + "' is not loaded";
  EXPECT_NE(logged.find(last), std::string::npos);
  EXPECT_EQ(logged.find("'f" + std::to_string(kFitting + cHoldBudget::kToldRefusals) + "' is not loaded"),
            std::string::npos);
  EXPECT_NE(logged.find("(WW) More than " + std::to_string(cHoldBudget::kToldRefusals) + " " + c.plural +
                        " are not loaded: they would pass the "),
            std::string::npos)
      << logged;
  EXPECT_NE(logged.find("'other' is not loaded"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HoldBudgetOfTinyHolders,
                         ::testing::Values(TinyHolders{"Pictures", eHeldKind::picture, "pictures"},
                                           TinyHolders{"Sounds", eHeldKind::sound, "sounds"},
                                           TinyHolders{"Fonts", eHeldKind::font, "fonts"},
                                           TinyHolders{"Documents", eHeldKind::document, "documents"},
                                           TinyHolders{"Effects", eHeldKind::effect, "effects"}),
                         [](const ::testing::TestParamInfo<TinyHolders>& info) { return info.param.label; });

}  // namespace
}  // namespace Engine
