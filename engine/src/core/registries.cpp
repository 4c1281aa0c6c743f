/*
 * Keeps the process-wide view registries and the live timer entries: two view lists walked each
 * frame, a fade set, and the set of timers. A view list changed while it is being walked queues
 * the change, and applyPending applies it later. Each container is a function-local static built
 * on first use.
 */
#include "core/registries.h"

namespace Engine {

void ViewList::add(cView* view) {
  // An add and a remove of the same view during one walk cancel each other's pending entry, so the
  // later call wins.
  if (m_walking) {
    m_pending_remove.erase(view);
    m_pending_add.insert(view);
  } else {
    m_live.insert(view);
  }
}

void ViewList::remove(cView* view) {
  if (m_walking) {
    m_pending_add.erase(view);
    m_pending_remove.insert(view);
  } else {
    m_live.erase(view);
  }
}

void ViewList::applyPending() {
  // Adds are applied before removals, and both pending sets are empty afterwards.
  for (cView* view : m_pending_add) m_live.insert(view);
  for (cView* view : m_pending_remove) m_live.erase(view);
  m_pending_add.clear();
  m_pending_remove.clear();
}

ViewList& activeList() {
  static ViewList list;
  return list;
}

ViewList& alwaysList() {
  static ViewList list;
  return list;
}

std::set<cView*>& fadeSet() {
  static std::set<cView*> set;
  return set;
}

void registerActiveView(cView* view) { activeList().add(view); }
void unregisterActiveView(cView* view) { activeList().remove(view); }
void registerAlwaysView(cView* view) { alwaysList().add(view); }
void unregisterAlwaysView(cView* view) { alwaysList().remove(view); }

cTimerEntry::cTimerEntry(Float period, Callback callback, void* user_data)
    : m_period(period), m_callback(callback), m_user_data(user_data) {
  // Every entry joins the shared set when built and leaves it when destroyed, so the set holds
  // exactly the live entries.
  insert(this);
}

cTimerEntry::~cTimerEntry() { remove(this); }

std::set<cTimerEntry*>& cTimerEntry::entries() {
  static std::set<cTimerEntry*> set;
  return set;
}

void cTimerEntry::insert(cTimerEntry* entry) { entries().insert(entry); }
void cTimerEntry::remove(cTimerEntry* entry) { entries().erase(entry); }

Bool cTimerEntry::advance(Float delta) {
  m_elapsed += delta;
  // Elapsed time is not reset, because the caller deletes a fired entry. With period 1.0 and
  // deltas 0.4, 0.4 and 0.3, the entry fires on the third call at 1.1.
  if (m_elapsed < m_period) return false;
  if (m_callback) m_callback(m_user_data);
  return true;
}

}  // namespace Engine
