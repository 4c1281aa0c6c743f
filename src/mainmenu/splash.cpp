#include "mainmenu/splash.h"

#include <algorithm>

#include "common/appservices.h"
#include "core/platform.h"
#include "log/log.h"
#include "system/datavalue.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"
#include "system/gfxsprite.h"
#include "xml/xml.h"

namespace {

const char* const kLayoutFile = "splash/splash.xml";
// Above this figure a screen loads in one step, without the loading bar.
constexpr Float kFastDevice = 3.2f;
// Alpha per second of a fade (a hundred seconds at the slowest) and the
// longest hold of a picture in seconds.
constexpr Float kMinSpeed = 0.01f;
constexpr Float kMaxSpeed = 1000.0f;
constexpr Float kMaxTimeout = 600.0f;

}  // namespace

cSplash::cSplash() = default;

cSplash::~cSplash() { releaseLayout(); }

void cSplash::precache() {
  if (Engine::getDevicePerformance() > kFastDevice) setShowProgress(false);
  const char* const files[] = {kLayoutFile};
  requestResources(files, 1);
}

void cSplash::purge() { cResourceLoader::purge(); }

Bool cSplash::load() {
  const Bool loaded = cResourceLoader::load();
  if (!loaded) return false;
  releaseLayout();
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  m_layout = resources ? resources->getXML(kLayoutFile) : nullptr;
  if (!m_layout) Engine::logMessage("(EE) Can't open %s", kLayoutFile);
  if (m_layout) readTiming(*m_layout);
  nextPicture();
  return loaded;
}

// A speed of 0 or less, or a timeout that is no number, would hold a
// picture for ever: such a value keeps the one before it.
void cSplash::readTiming(const Engine::iXML& element) {
  readInRange(element, L"speed_normal", m_speed_normal, kMinSpeed, kMaxSpeed, kLayoutFile);
  readInRange(element, L"speed_hi", m_speed_high, kMinSpeed, kMaxSpeed, kLayoutFile);
  readInRange(element, L"timeout", m_timeout, 0.0f, kMaxTimeout, kLayoutFile);
}

// Pictures whose texture does not load are passed over; without a picture
// left the splash is finished, so a layout without any ends at once.
void cSplash::nextPicture() {
  for (;;) {
    Engine::iXML* child = nullptr;
    if (!m_layout || !m_layout->getChildAt(m_picture_index, child, nullptr) || !child) {
      m_picture.reset();
      m_phase = kFinished;
      return;
    }
    readTiming(*child);
    m_picture = std::make_unique<gfxSprite>(child);
    m_picture->setAlpha(0.0f);
    ++m_picture_index;
    if (m_picture->isLoaded()) break;
  }
  const Engine::cTexture* texture = m_picture->getTexture();
  const Int width = static_cast<Int>(texture->getTextureWidth());
  const Int height = static_cast<Int>(texture->getTextureHeight());
  m_picture->setRect(Rect(0.0f, 0.0f, static_cast<Float>(width), static_cast<Float>(height)));
  m_picture->setAnchor(kAnchorCentre);
  m_picture->setHotspot(Point(width / 2, height / 2));
  m_hold_time = 0.0f;
  m_phase = kFadingIn;
  m_speed = m_speed_normal;
}

Bool cSplash::update(Float dt) {
  if ((m_phase == kFadingIn || m_phase == kHolding) && isPointerToggled(0)) {
    m_phase = kFadingOut;
    m_speed = m_speed_high;
  }
  if (!m_picture) return m_done;
  Float alpha = m_picture->getAlpha();
  switch (m_phase) {
    case kFadingIn:
      alpha += m_speed * dt;
      if (alpha > 1.0f) {
        alpha = 1.0f;
        m_phase = kHolding;
      }
      m_picture->setAlpha(alpha);
      break;
    case kHolding:
      m_hold_time += dt;
      if (m_hold_time >= m_timeout) m_phase = kFadingOut;
      break;
    case kFadingOut:
      alpha -= m_speed * dt;
      m_picture->setAlpha(std::max(alpha, 0.0f));
      if (alpha < 0.0f) nextPicture();
      break;
    default:
      break;
  }
  return m_done;
}

Bool cSplash::draw() {
  if (m_picture) m_picture->draw();
  m_done = m_phase == kFinished;
  return m_done;
}

void cSplash::releaseLayout() {
  if (m_layout) m_layout->release();
  m_layout = nullptr;
}
