/*
 * Keeps views in a parent-child tree in which visibility, enabled and always-enabled each combine
 * a view's own flag with a cached flag for its ancestors. Changes travel down through the onParent
 * notifications, which add views to or remove them from the active and always lists. Fades run
 * only on roots: updateFade moves the root's transparency, which every descendant reads, and ends
 * by hiding the view and, for a discarding fade, handing it to the scavenger. Every view is also
 * kept in a process-wide live set until it is destroyed.
 */
#include "ui/view.h"

#include "core/assert.h"
#include "core/registries.h"
#include "core/timer.h"
#include "scavenger.h"

namespace Engine {

namespace {
std::set<cView*>& liveSet() {
  // A function-local set exists before the first view is built, whatever the order of static
  // construction.
  static std::set<cView*> set;
  return set;
}
}  // namespace

const std::set<cView*>& cView::liveViews() { return liveSet(); }

Bool cView::isValid(const void*) { return true; }

cView::cView(cView* parent) : m_parent(parent) {
  liveSet().insert(this);
  if (m_parent) {
    m_parent->addChild(this);
    inheritFromParent();
  }
}

// A copy joins the same parent as a sibling and starts with no children.
cView::cView(const cView& other)
    : m_transparency_speed(other.m_transparency_speed),
      m_parent(other.m_parent),
      m_visible(other.m_visible),
      m_enabled(other.m_enabled),
      m_always_enabled(other.m_always_enabled),
      m_marked(other.m_marked) {
  liveSet().insert(this);
  if (m_parent) {
    m_parent->addChild(this);
    inheritFromParent();
  }
  if (m_enabled && m_parent_enabled) registerActiveView(this);
  if (m_always_enabled && m_parent_always_enabled) registerAlwaysView(this);
}

void cView::inheritFromParent() {
  // Each cached flag holds only when the parent's own flag and its cached flag both hold, so a
  // hidden grandparent hides every view below it.
  m_parent_enabled = m_parent->m_enabled && m_parent->m_parent_enabled;
  m_parent_visible = m_parent->m_visible && m_parent->m_parent_visible;
  m_parent_always_enabled = m_parent->m_always_enabled && m_parent->m_parent_always_enabled;
}

cView::~cView() {
  fadeSet().erase(this);
  while (!m_children.empty()) delete *m_children.begin();
  if (m_parent) m_parent->removeChild(this);
  unregisterActiveView(this);
  unregisterAlwaysView(this);
  liveSet().erase(this);
  // Views may only be deleted while the scavenger frees them.
  ENGINE_ASSERT(cScavenger::isNowFreeing());
  cScavenger::undiscard(this);
}

void cView::mark() {
  forEachChild(&cView::setMarkedRecursiveInt, 1);
  m_marked = true;
}

void cView::unmark() {
  forEachChild(&cView::setMarkedRecursiveInt, 0);
  m_marked = false;
}

void cView::onTransparencyChanged() { forEachChild(&cView::onTransparencyChanged); }
void cView::addToActiveList() { registerActiveView(this); }
void cView::removeFromActiveList() { unregisterActiveView(this); }
void cView::addToAlwaysList() { registerAlwaysView(this); }
void cView::removeFromAlwaysList() { unregisterAlwaysView(this); }

void cView::forEachChild(void (cView::*operation)()) {
  // The loop runs over a copy, so an operation that adds or removes children cannot break the
  // iteration.
  for (cView* child : std::set<cView*>(m_children)) (child->*operation)();
}

void cView::forEachChild(void (cView::*operation)(Int), Int argument) {
  for (cView* child : std::set<cView*>(m_children)) (child->*operation)(argument);
}

void cView::forEachDescendant(void (*callback)(cView*)) {
  if (!callback) return;
  callback(this);
  for (cView* child : std::set<cView*>(m_children)) child->forEachDescendant(callback);
}

void cView::onParentHidden() {
  m_parent_visible = false;
  forEachChild(&cView::onParentHidden);
  onHide();
}

void cView::onParentShown() {
  m_parent_visible = true;
  // A view hidden by its own flag stops the cascade, so its subtree stays hidden.
  if (!m_visible) return;
  if (m_enabled && m_parent_enabled) addToActiveList();
  forEachChild(&cView::onParentShown);
  onShow();
}

void cView::onParentDisabled() {
  m_parent_enabled = false;
  forEachChild(&cView::onParentDisabled);
  removeFromActiveList();
}

void cView::onParentEnabled() {
  m_parent_enabled = true;
  // A disabled or hidden view stops the cascade, so none of its subtree joins the active list.
  if (m_enabled && m_visible && m_parent_visible) {
    forEachChild(&cView::onParentEnabled);
    addToActiveList();
  }
}

void cView::onParentAlwaysDisabled() {
  m_parent_always_enabled = false;
  forEachChild(&cView::onParentAlwaysDisabled);
  removeFromAlwaysList();
}

void cView::onParentAlwaysEnabled() {
  m_parent_always_enabled = true;
  if (m_always_enabled) {
    forEachChild(&cView::onParentAlwaysEnabled);
    addToAlwaysList();
  }
}

void cView::setMarkedRecursive(Bool marked) {
  forEachChild(&cView::setMarkedRecursiveInt, marked ? 1 : 0);
  m_marked = marked;
}

void cView::onShow() {
  if (m_enabled && m_parent_enabled) {
    addToActiveList();
    forEachChild(&cView::onParentEnabled);
  }
  forEachChild(&cView::onParentShown);
  // Showing or hiding resets the fade mode, which cancels any running fade.
  m_fade_mode = 0;
}

void cView::onHide() {
  if (m_enabled && m_parent_enabled) {
    removeFromActiveList();
    forEachChild(&cView::onParentDisabled);
  }
  forEachChild(&cView::onParentHidden);
  m_fade_mode = 0;
}

void cView::show() {
  m_visible = true;
  if (m_transparency != 1.0f) {
    m_transparency = 1.0f;
    onTransparencyChanged();
  }
  if (m_parent_visible) onShow();
}

void cView::hideNow() {
  m_visible = false;
  if (m_transparency != 0.0f) {
    m_transparency = 0.0f;
    onTransparencyChanged();
  }
  onHide();
  forEachChild(&cView::onParentHidden);
}

// After the move, the view's cached flags are compared with the new parent's combined flags, and
// at most one visibility and one enabled notification is sent. A view left without a parent is
// treated as shown.
void cView::setParent(cView* parent) {
  if (parent == m_parent) return;
  if (m_parent) m_parent->removeChild(this);
  m_parent = parent;
  if (m_parent) m_parent->addChild(this);
  if (!m_parent) {
    onParentShown();
    return;
  }
  const Bool visible = m_parent->m_visible && m_parent->m_parent_visible;
  if (visible != m_parent_visible) {
    if (m_parent_visible)
      onParentHidden();
    else
      onParentShown();
  }
  const Bool enabled = m_parent->m_enabled && m_parent->m_parent_enabled;
  if (enabled != m_parent_enabled) {
    if (m_parent_enabled)
      onParentDisabled();
    else
      onParentEnabled();
  }
}

void cView::enable() {
  if (m_enabled) return;
  m_enabled = true;
  if (m_parent_enabled && m_visible && m_parent_visible) {
    forEachChild(&cView::onParentEnabled);
    addToActiveList();
  }
}

void cView::disable() {
  if (!m_enabled) return;
  m_enabled = false;
  forEachChild(&cView::onParentDisabled);
  removeFromActiveList();
}

void cView::setAlwaysEnabled() {
  if (m_always_enabled) return;
  m_always_enabled = true;
  if (m_parent_always_enabled) {
    forEachChild(&cView::onParentAlwaysEnabled);
    addToAlwaysList();
  }
}

void cView::clearAlwaysEnabled() {
  if (!m_always_enabled) return;
  m_always_enabled = false;
  forEachChild(&cView::onParentAlwaysDisabled);
  removeFromAlwaysList();
}

Float cView::getEffectiveTransparency() const {
  // Only the root's transparency counts; a child's own value is never read here.
  return m_parent ? m_parent->getEffectiveTransparency() : m_transparency;
}

void cView::fadeIn() {
  m_visible = true;
  if (m_parent_visible) onShow();
  fadeSet().insert(this);
  // Transparency rises from its current value, because fadeIn does not reset it to 0.
  m_fade_mode = 1;
}

void cView::fadeOut() {
  fadeSet().insert(this);
  // A fading-out view leaves the active list at once while it is still drawn, and its own enabled
  // flag stays set.
  m_fade_mode = 2;
  if (m_enabled) {
    removeFromActiveList();
    forEachChild(&cView::onParentDisabled);
  }
}

void cView::fadeOutAndDiscard() {
  fadeSet().insert(this);
  m_fade_mode = 3;
  if (m_enabled) {
    m_enabled = false;
    forEachChild(&cView::onParentDisabled);
    removeFromActiveList();
  }
  if (m_always_enabled) {
    m_always_enabled = false;
    forEachChild(&cView::onParentAlwaysDisabled);
    removeFromAlwaysList();
  }
}

// Only a root's transparency is drawn, so a child's fade shows nothing; left
// running it would never end, and while any view fades no view is updated.
// It ends at once, as a finished fade would.
void cView::finishChildFade() {
  if (m_fade_mode == 2 || m_fade_mode == 3) {
    // The discard choice is read before hideNow, because hideNow runs onHide, which resets the
    // fade mode to 0.
    const Bool discard = m_fade_mode == 3;
    hideNow();
    if (discard) cScavenger::discard(this, "");
  }
  m_fade_mode = 0;
}

void cView::updateFade() {
  if (m_parent) {
    finishChildFade();
    return;
  }
  const Float dt = iTime::instance() ? iTime::instance()->getDelta() : 0.0f;
  if (m_fade_mode == 1) {
    // With a speed of 2 and a frame delta of 0.1, transparency changes by 0.2 a frame, so a full
    // fade takes a total delta of 0.5.
    m_transparency += dt * m_transparency_speed;
    if (m_transparency >= 1.0f) m_fade_mode = 0;
  } else if (m_fade_mode == 2 || m_fade_mode == 3) {
    m_transparency -= dt * m_transparency_speed;
    if (m_transparency <= 0.0f) {
      const Bool discard = m_fade_mode == 3;
      hideNow();
      m_fade_mode = 0;
      if (discard) cScavenger::discard(this, "");
    }
  }
  onTransparencyChanged();
}

}  // namespace Engine
