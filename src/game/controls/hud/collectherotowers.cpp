/*
 * Drives the end-of-battle banners as a small state machine over a queue of banner kinds. start
 * fills the queue, and showNext pops the back and fades that banner in. update moves idle, fading
 * in, shown, fading out and back to idle, calling showNext at each return to idle until the queue
 * is empty. All three banners share one colour whose top byte is the fade's alpha.
 */
#include "game/controls/hud/collectherotowers.h"

#include <algorithm>

#include "common/appservices.h"
#include "game/controls/hud/banner.h"
#include "math/convert.h"
#include "math/mathutil.h"
#include "resource/resourcemanager.h"
#include "system/datavalue.h"
#include "system/gui/guimanager.h"
#include "xml/xml.h"

namespace {

const char* const kFile = "game/collect_hero_towers.xml";
constexpr UInt kWhite = 0x00FFFFFFu;
constexpr Float kLongestTime = 1000.0f;

// The fade's times come from the data: one that is no number leaves alpha none.
UInt fade(Float alpha) { return static_cast<UInt>(std::clamp(saturateToInt(255.0f * alpha), 0, 255)) << 24 | kWhite; }

}  // namespace

cCollectHeroTowers::cCollectHeroTowers() : m_banners(std::make_unique<guiManager>()) {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::cXML* document = resources ? resources->getXML(kFile) : nullptr;
  if (!document) return;
  if (document->getChildCount() > 0) {
    // A time that is no number would hold a banner on screen for good.
    readInRange(*document, L"time_up", m_time_up, 0.0f, kLongestTime, kFile);
    readInRange(*document, L"time_down", m_time_down, 0.0f, kLongestTime, kFile);
    readInRange(*document, L"timeout", m_show_time, 0.0f, kLongestTime, kFile);
    // Banner ids are the kind plus one; showNext's loop uses the same offset to pick the visible
    // one.
    m_banners->add(std::make_unique<cBanner>(kMissionOver + 1, document, "mission_over"));
    m_banners->add(std::make_unique<cBanner>(kGameOver + 1, document, "game_over"));
    m_banners->add(std::make_unique<cBanner>(kManagement + 1, document, "management"));
  }
  document->release();
}

cCollectHeroTowers::~cCollectHeroTowers() = default;

void cCollectHeroTowers::dropLast() {
  if (!m_queue.empty()) m_queue.pop_back();
}

void cCollectHeroTowers::start(Bool lost) {
  m_state = kIdle;
  dropLast();
  if (!lost) {
    // The queue is read from the back, so mission over, pushed last, shows first and management
    // second.
    m_queue.push_back(kManagement);
    m_queue.push_back(kMissionOver);
  }
  showNext();
}

void cCollectHeroTowers::hide() {
  m_state = kIdle;
  dropLast();
}

void cCollectHeroTowers::showNext() {
  if (m_queue.empty()) return;
  m_timer = 0.0f;
  m_state = kFadingIn;
  const Int kind = m_queue.back();
  m_queue.pop_back();
  for (Int banner = kMissionOver; banner <= kManagement; ++banner) m_banners->setVisible(banner + 1, banner == kind);
  m_banners->setColor(fade(0.0f));
  m_banners->reset();
}

void cCollectHeroTowers::update(Float dt) {
  m_banners->update(dt);
  if (m_state == kIdle) return;
  // A press skips the rest of the current banner. Fading out starts from the full time_down, so
  // alpha begins at 1, and the next queued banner is dropped.
  if (isPointerPressed() != 0 && m_state != kFadingOut) {
    dropLast();
    m_state = kFadingOut;
    m_timer = m_time_down;
  }
  Float alpha = 0.0f;
  switch (m_state) {
    case kFadingIn:
      m_timer += dt;
      if (m_timer >= m_time_up) {
        m_state = kShown;
        m_timer = m_show_time;
        alpha = 1.0f;
      } else {
        // For example, a time_up of 0.5 and 0.2 seconds in give alpha 0.4.
        alpha = m_timer / m_time_up;
      }
      break;
    case kShown:
      m_timer -= dt;
      if (m_timer <= 0.0f) {
        m_state = kFadingOut;
        m_timer = m_time_down;
      }
      alpha = 1.0f;
      break;
    default:
      m_timer -= dt;
      if (m_timer <= 0.0f) {
        m_timer = 0.0f;
        m_state = kIdle;
      } else {
        alpha = m_timer / m_time_down;
      }
      break;
  }
  // Once idle, the next queued banner starts fading in; with none left the state stays idle and
  // draw stops.
  if (m_state == kIdle) showNext();
  m_banners->setColor(fade(alpha));
}

void cCollectHeroTowers::draw() {
  if (m_state != kIdle) m_banners->draw();
}
