#pragma once
// Sizes the budget of what the game holds for one test, and puts the
// game's size back after.
#include "resource/hold_budget.h"

namespace TestSupport {

class BudgetLimit {
 public:
  explicit BudgetLimit(Engine::cHoldBudget::Bytes limit) : m_saved(Engine::cHoldBudget::instance().limit()) {
    Engine::cHoldBudget::instance().setLimit(limit);
  }
  ~BudgetLimit() { Engine::cHoldBudget::instance().setLimit(m_saved); }
  BudgetLimit(const BudgetLimit&) = delete;
  BudgetLimit& operator=(const BudgetLimit&) = delete;

 private:
  Engine::cHoldBudget::Bytes m_saved;
};

}  // namespace TestSupport
