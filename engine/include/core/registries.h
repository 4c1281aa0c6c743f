#pragma once
// Program-wide registries that the frame tick walks: the active and always
// update lists of views (safe against changes during a walk), the fade set
// and the one-shot timer entries.
#include <set>

#include "core/types.h"

namespace Engine {

class cView;

struct ViewList {
  std::set<cView*> m_live;
  std::set<cView*> m_pending_add;
  std::set<cView*> m_pending_remove;
  Bool m_walking = false;

  void add(cView* view);
  void remove(cView* view);
  // Calls `step` on every live view not pending removal, then applies the
  // pending changes.
  template <class Step>
  void walk(Step step) {
    m_walking = true;
    for (cView* view : m_live)
      if (!m_pending_remove.count(view)) step(view);
    applyPending();
    m_walking = false;
  }
  void applyPending();
};

ViewList& activeList();
ViewList& alwaysList();
std::set<cView*>& fadeSet();

void registerActiveView(cView* view);
void unregisterActiveView(cView* view);
void registerAlwaysView(cView* view);
void unregisterAlwaysView(cView* view);

// A one-shot delayed call; the tick deletes it once it has fired.
class cTimerEntry {
 public:
  using Callback = void (*)(void* user_data);

  cTimerEntry(Float period, Callback callback, void* user_data);
  ~cTimerEntry();
  cTimerEntry(const cTimerEntry&) = delete;
  cTimerEntry& operator=(const cTimerEntry&) = delete;

  static void insert(cTimerEntry* entry);
  static void remove(cTimerEntry* entry);
  static std::set<cTimerEntry*>& entries();

  // Adds the frame time; true when the entry is due (and its callback ran).
  Bool advance(Float delta);

 private:
  Float m_elapsed = 0.0f;
  Float m_period;
  Callback m_callback;
  void* m_user_data;
};

}  // namespace Engine
