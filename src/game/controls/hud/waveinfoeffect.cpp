/*
 * Loads the digit pictures and timings from the digits file, then runs the centre-screen wave
 * number. show sets the text and restarts; update advances the scale on a sine ease and moves
 * alpha through the stages; draw lays the digits out centred at the current scale and alpha. The
 * scale phase advances in every stage but idle, so the digits keep growing while they hold and
 * fade. The stages move only through update, once a frame.
 */
#include "game/controls/hud/waveinfoeffect.h"

#include <algorithm>
#include <cmath>

#include "log/log.h"
#include "math/convert.h"
#include "resource/resourcemanager.h"
#include "system/gfxrenderer.h"
#include "system/gfxsprite.h"
#include "xml/xml.h"

namespace {

const char* const kFile = "game/digits.xml";
// The phase stops at π/2, where sin is 1, so the scale ends at exactly the factor.
constexpr Float kHalfPi = 1.5707964f;
// The longest text a number is formatted into.
constexpr std::size_t kMaxText = 19;

// The share of a span of `time` seconds that dt covers; a span of no time
// passes at once.
Float share(Float dt, Float time) { return time > 0.0f ? dt / time : 1.0e9f; }

void readTime(Engine::iXML* prefs, const wchar_t* name, Float& value) { fromString(value, prefs->getAttribute(name)); }

}  // namespace

cWaveInfoEffect::cWaveInfoEffect() : m_screen_width(g_screen_width), m_screen_height(g_screen_height) { readDigits(); }

cWaveInfoEffect::~cWaveInfoEffect() = default;

void cWaveInfoEffect::readDigits() {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::cXML* document = resources ? resources->getXML(kFile) : nullptr;
  if (!document) return;
  Engine::iXML* element = nullptr;
  if (document->getChild("prefs", element)) {
    readTime(element, L"scale_factor", m_scale_factor);
    readTime(element, L"scale_time", m_scale_time);
    readTime(element, L"alpha_time_up", m_alpha_time_up);
    readTime(element, L"alpha_time_down", m_alpha_time_down);
    readTime(element, L"flat_time", m_flat_time);
  }
  if (document->getChild("digits", element)) {
    // At most ten children are read, and any after them are ignored.
    const UInt count = std::min(element->getChildCount(), static_cast<UInt>(kDigitCount));
    for (UInt i = 0; i < count; ++i) {
      Engine::iXML* child = nullptr;
      if (!element->getChildAt(i, child, nullptr) || !child) continue;
      UInt name = 0;
      fromString(name, child->getAttribute(L"name"));
      // With ten children, name 12 lands on digit 2; with three, name 5 lands on 2.
      const UInt digit = name % count;
      if (m_digits[digit]) {
        Engine::logMessage("(WW) Digit %d already defined", static_cast<Int>(digit));
        continue;
      }
      m_digits[digit] = std::make_unique<gfxSprite>(child);
    }
  }
  document->release();
}

gfxSprite* cWaveInfoEffect::getDigit(Int digit) const {
  return digit >= 0 && digit < kDigitCount ? m_digits[digit].get() : nullptr;
}

void cWaveInfoEffect::show(Int number) {
  m_text = std::to_string(number).substr(0, kMaxText);
  // Zeroing phase and scale restarts the growth from nothing, even in the middle of a fade.
  m_alpha = m_scale = m_phase = m_hold_time = 0.0f;
  m_stage = kAppearing;
}

void cWaveInfoEffect::update(Float dt) {
  if (m_stage == kIdle) return;
  m_phase = std::min(m_phase + share(dt, m_scale_time), kHalfPi);
  m_scale = std::sin(m_phase) * m_scale_factor;
  switch (m_stage) {
    case kAppearing:
      m_alpha += share(dt, m_alpha_time_up);
      // The stage ends when the eased scale reaches 1, not when alpha is full: with factor 2 and
      // all times 1, that happens at phase π/6, about 0.52 s, when alpha is also about 0.52, which
      // the min leaves as it is.
      if (m_scale >= 1.0f) {
        m_alpha = std::min(m_alpha, 1.0f);
        m_stage = kHolding;
      }
      break;
    case kHolding:
      m_hold_time += dt;
      if (m_hold_time >= m_flat_time) m_stage = kFadingOut;
      break;
    case kFadingOut:
      m_alpha -= share(dt, m_alpha_time_down);
      if (m_alpha <= 0.0f) {
        m_alpha = 0.0f;
        m_stage = kIdle;
      }
      break;
    default:
      break;
  }
}

void cWaveInfoEffect::draw() {
  if (g_screen_size_changed) {
    m_screen_width = g_screen_width;
    m_screen_height = g_screen_height;
  }
  if (m_stage == kIdle) return;
  Float total = 0.0f, tallest = 0.0f;
  // A '-' has no picture, so it takes no space and is not drawn.
  for (const char c : m_text) {
    if (const gfxSprite* digit = getDigit(c - '0')) {
      total += static_cast<Float>(digit->getWidth()) * m_scale;
      tallest = std::max(tallest, static_cast<Float>(digit->getHeight()) * m_scale);
    }
  }
  // E.g. a 1024-wide screen and two 100-wide digits at scale 2 give a total of 400, so x starts at
  // 312.
  Float x = (static_cast<Float>(m_screen_width) - total) / 2.0f;
  const Float y = (static_cast<Float>(m_screen_height) - tallest) / 2.0f;
  for (const char c : m_text) {
    gfxSprite* digit = getDigit(c - '0');
    if (!digit) continue;
    digit->setAlpha(m_alpha);
    digit->drawTransformed(x, y, 0.0f, m_scale, 0.0f);
    x += static_cast<Float>(digit->getWidth()) * m_scale;
  }
}
