#include "resource/hold_budget.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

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
  TestSupport::BudgetLimit limit(cHoldBudget::instance().held() + 100);
  const cHoldBudget::Bytes before = cHoldBudget::instance().held();
  ::testing::internal::CaptureStderr();
  {
    cHoldCharge first;
    EXPECT_TRUE(first.take(60, "a.png"));
    cHoldCharge second;
    EXPECT_FALSE(second.take(41, "b.png"));
    EXPECT_EQ(second.bytes(), 0u);
    EXPECT_TRUE(second.take(40, "c.png"));
    EXPECT_EQ(cHoldBudget::instance().held(), before + 100);
    const cHoldCharge moved(std::move(first));
    EXPECT_EQ(first.bytes(), 0u);
    EXPECT_FALSE(cHoldCharge().take(~cHoldBudget::Bytes(0), "huge.wav"));
    EXPECT_EQ(cHoldBudget::instance().held(), before + 100);
  }
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(cHoldBudget::instance().held(), before);
  EXPECT_EQ(lineCount(logged), 2);
  EXPECT_NE(logged.find("'b.png' is not loaded"), std::string::npos);
  EXPECT_NE(logged.find("'huge.wav' is not loaded"), std::string::npos);
  EXPECT_EQ(logged.find("c.png"), std::string::npos);
}

}  // namespace
}  // namespace Engine
