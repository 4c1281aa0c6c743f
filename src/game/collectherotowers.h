#pragma once
// The queue of full-screen banners at the end of a battle, which also keeps
// the battle's result (3 won, 6 lost) until the outcome's dialog opens.
// Until its banners stand it queues none, so the phases after a battle pass
// on at once.
#include "core/types.h"

class cCollectHeroTowers {
 public:
  cCollectHeroTowers() = default;
  virtual ~cCollectHeroTowers() = default;

  // A battle ended; keeps its result.
  void start(Bool lost, Int result) {
    (void)lost;
    m_result = result;
  }
  Int getResult() const { return m_result; }
  Bool isShowing() const { return false; }
  void dropCurrent() {}
  void update(Float dt) { (void)dt; }
  void draw() {}

 private:
  Int m_result = 0;
};
