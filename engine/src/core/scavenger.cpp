/*
 * Defers the deletion of views. discard records a view in a set. freeDiscarded, called from the
 * frame tick, detaches each recorded view from its parent and deletes it, while a flag tells other
 * code that freeing is under way.
 */
#include "scavenger.h"

#include "core/assert.h"
#include "ui/view.h"

void cScavenger::discard(Engine::cView* instance, const char*) {
  ENGINE_ASSERT(instance && "Discard error - NULL pointer");
  s_discarded.insert(instance);
}

void cScavenger::freeDiscarded() {
  if (s_discarded.empty()) return;
  s_now_freeing = true;
  // Every view is detached from its parent before any of them is deleted.
  for (Engine::cView* view : s_discarded) {
    view->setParent(nullptr);
    s_work.push_back(view);
  }
  for (Engine::cView* view : s_work) delete view;
  s_work.clear();
  s_now_freeing = false;
}

void cScavenger::undiscard(Engine::cView* instance) { s_discarded.erase(instance); }
Bool cScavenger::isNowFreeing() { return s_now_freeing; }
void cScavenger::setNowFreeing(Bool freeing) { s_now_freeing = freeing; }
Bool cScavenger::isDiscarded(Engine::cView* instance) { return s_discarded.count(instance) != 0; }
