#pragma once
// Deferred deletion of views: views handed over during a frame are deleted
// at its end, never directly.
#include <set>
#include <vector>

#include "core/types.h"

namespace Engine {
class cView;
}

class cScavenger {
 public:
  static void discard(Engine::cView* instance, const char* text = "");
  static void freeDiscarded();
  static void undiscard(Engine::cView* instance);
  static Bool isNowFreeing();
  static void setNowFreeing(Bool freeing);
  static Bool isDiscarded(Engine::cView* instance);

 private:
  static inline std::set<Engine::cView*> s_discarded;
  static inline std::vector<Engine::cView*> s_work;
  static inline Bool s_now_freeing = false;
};
