/*
 * Holds the tips read from common/tooltip.xml and shows at most one at a time in a balloon.
 * queueTip adds requests only for tips not yet shown. update starts the front request once the
 * balloon is free, and closes the balloon after the timeout and a tap, or after a cancel. dismiss
 * records the tip in the profile so it is never queued again. The balloon widget keeps the index
 * of the tip on screen; cancelTip and dismiss read it from there.
 */
#include "common/gui/tooltip.h"

#include <algorithm>

#include "common/appservices.h"
#include "common/gamestate.h"
#include "common/gui/tooltipback.h"
#include "common/profilekeys.h"
#include "math/convert.h"
#include "resource/resourcemanager.h"
#include "system/gfxrenderer.h"
#include "xml/xml.h"

// The global instance, null until assigned.
cToolTip* g_tool_tip = nullptr;

namespace {

constexpr Int kBalloonId = 1;

}  // namespace

cToolTip::cToolTip() : m_manager(std::make_unique<guiManager>()) {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::iXML* root = resources ? resources->getXML("common/tooltip.xml") : nullptr;
  Float required = 0.0f;
  if (root) fromString(required, root->getAttribute(L"required_timeout"));
  // Without the file the timeout is 0, so the first tap closes a tip.
  m_timeout = std::make_unique<cCountDown>(required);
  m_back = new cToolTipBack(kBalloonId, root, "background");
  m_manager->add(m_back);
  Engine::iXML* tips = nullptr;
  if (root && root->getChild("tips", tips)) {
    const UInt count = tips->getChildCount();
    for (UInt i = 0; i < count; ++i) {
      Engine::iXML* element = nullptr;
      Tip tip;
      if (tips->getChildAt(i, element, nullptr) && element) {
        fromString(tip.text, element->getAttribute(L"text"));
        fromString(tip.width, element->getAttribute(L"width"));
        fromString(tip.position, element->getAttribute(L"position"));
        fromString(tip.delta, element->getAttribute(L"delta"));
      }
      // A child that cannot be read still takes a slot with default values, so tip indices match
      // child positions.
      m_tips.push_back(tip);
    }
  }
  loadShownFlags();
}

cToolTip::~cToolTip() = default;

void cToolTip::loadShownFlags() {
  for (std::size_t i = 0; i < m_tips.size(); ++i) {
    const char* key = formatProfileKey(kKeyTipShown, static_cast<int>(i));
    // Without a game state or a formatted key, the tip counts as not shown.
    m_tips[i].shown = g_game_state && key && g_game_state->getInt(key, 0) != 0;
  }
}

Bool cToolTip::isTipShown(UInt tip) const {
  if (m_tips.empty()) return false;
  // Indices wrap modulo the count here; willShow refuses indices past the end before getting here.
  return m_tips[tip % m_tips.size()].shown;
}

Bool cToolTip::willShow(UInt tip) const { return tip < m_tips.size() && !isTipShown(tip); }

void cToolTip::queueTip(UInt tip, const Vector2& point, Bool blocking) {
  if (!willShow(tip)) return;
  m_queue.push_back(Request{tip, point, blocking});
}

void cToolTip::queueTipAtDefault(UInt tip, Bool blocking) {
  if (tip < m_tips.size()) queueTip(tip, m_tips[tip].position, blocking);
}

void cToolTip::cancelTip(Int tip) {
  auto waiting =
      std::find_if(m_queue.begin(), m_queue.end(), [tip](const Request& r) { return static_cast<Int>(r.tip) == tip; });
  if (waiting != m_queue.end()) m_queue.erase(waiting);
  if (m_showing && m_back->getTipIndex() == tip) m_dismiss = true;
}

void cToolTip::dismiss() {
  const Int index = m_back->getTipIndex();
  // An index outside the tips marks nothing, but the balloon still closes.
  if (index >= 0 && static_cast<std::size_t>(index) < m_tips.size()) {
    m_tips[static_cast<std::size_t>(index)].shown = true;
    const char* key = formatProfileKey(kKeyTipShown, index);
    if (g_game_state && key) g_game_state->setInt(key, 1);
  }
  m_showing = false;
  m_dismiss = false;
}

Bool cToolTip::update(Float dt) {
  if (m_showing) {
    Int tapped = m_manager->update(dt);
    m_timeout->tick(dt);
    // A toggle of pointer 0 counts as a tap only after a press has been seen while a tip was
    // showing.
    if (m_was_down && isPointerToggled(0)) {
      m_was_down = false;
      tapped = 1;
    }
    if (isPointerDown(0)) m_was_down = true;
    // A tap before the timeout runs out is dropped, not kept: with required_timeout 1.5, a tap at
    // 1 s does nothing and a second tap is needed.
    if ((m_timeout->getRemaining() <= 0.0f && tapped != 0) || m_dismiss) dismiss();
  }
  // This can run in the same update as a close, so the next tip follows with no empty frame.
  if (!m_showing && !m_queue.empty()) {
    const Request request = m_queue.front();
    m_queue.pop_front();
    const Tip& tip = m_tips[request.tip];
    m_blocking = request.blocking;
    m_back->setTarget(request.point, tip.width);
    m_back->setText(tip.text);
    m_back->setTipIndex(static_cast<Int>(request.tip));
    m_showing = true;
    m_timeout->restart();
  }
  // True only while a tip queued as blocking is on screen.
  return m_showing && m_blocking;
}

void cToolTip::clear() {
  // Closes without marking the tip on screen as shown, so it can be queued again.
  m_queue.clear();
  m_showing = false;
  m_dismiss = false;
}

void cToolTip::draw() {
  // A screen size change drops every tip, the waiting ones too, before anything is drawn.
  if (g_screen_size_changed) clear();
  if (m_showing) m_manager->draw();
}
