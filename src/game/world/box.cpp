/*
 * Runs the player's base. The constructor reads burn levels once, and load builds the ruins and
 * box strips and the overlay from the mission's base element. hit starts a flash, which
 * updateFlash steps through alternating fades until the half blinks run out. draw picks the base
 * or the ruins from the global lives count, and the burn follows the level each hit hands over.
 */
#include "game/world/box.h"

#include <algorithm>

#include "common/burn.h"
#include "common/gamestate.h"
#include "resource/resourcemanager.h"
#include "system/gfxanimation2.h"
#include "system/datavalue.h"
#include "xml/xml.h"

namespace {

constexpr Int kMaxBlinks = 1000;
constexpr Float kMaxBlinkTime = 60.0f;

// Builds a strip from the base element's tag, moves it by the play offset and starts it playing.
std::unique_ptr<gfxAnimation2> startedStrip(Engine::iXML* base, const char* tag, const Vector2& offset) {
  auto strip = std::make_unique<gfxAnimation2>(base, tag);
  strip->setPosition(*strip->getPosition() + offset);
  strip->setPlaying(true);
  return strip;
}

}  // namespace

cBox::cBox() {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  // Without a resource manager, or when "burn_box" is absent, the fire uses a default cBurn.
  Engine::cXML* layout = resources ? resources->getXML("game/game.xml") : nullptr;
  Engine::iXML* levels = nullptr;
  if (layout && layout->getChild("burn_box", levels))
    m_burn = std::make_unique<cBurn>(levels);
  else
    m_burn = std::make_unique<cBurn>();
  if (layout) layout->release();
}

cBox::~cBox() = default;

void cBox::load(Engine::iXML* background, const Vector2& offset) {
  // The flash is reset before anything else, so a new mission never starts mid-flash, even without
  // a base element.
  m_blink_state = kIdle;
  Engine::iXML* base = nullptr;
  if (!background || !background->getChild("base", base)) return;
  // Twice the count is the blinks' length; a blink longer than a minute
  // would keep the base lit for the rest of the mission.
  const char* const file = base->getFileName().c_str();
  readInRange(*base, L"count", m_blink_count, 0, kMaxBlinks, file);
  readInRange(*base, L"timeout", m_timeout, 0.0f, kMaxBlinkTime, file);
  m_ruins = startedStrip(base, "ruins", offset);
  m_box = startedStrip(base, "box", offset);
  m_overlay = std::make_unique<gfxSprite>(base, "overlay");
  m_overlay->setPosition(*m_overlay->getPosition() + offset);
  // The overlay's hotspot is its top-left corner, so half its size finds the fire. A 64 by 32
  // overlay at (100, 50) puts the fire at (132, 66).
  const Vector2 centre(static_cast<Float>(m_overlay->getWidth()) * 0.5f,
                       static_cast<Float>(m_overlay->getHeight()) * 0.5f);
  m_burn->setPosition(*m_overlay->getPosition() + centre);
  // A new base burns at level 1 until the first hit sets the share of lives left.
  m_burn->setLevel(1.0f);
}

void cBox::hit(Float level) {
  if (m_blink_state == kIdle) {
    m_timer = m_timeout;
    m_blink_state = kFadingIn;
    m_overlay_alpha = 0.0f;
    // Each blink is one fade in and one fade out. A count of 3 gives 6 half blinks.
    m_half_blinks_left = m_blink_count * 2;
  }
  m_burn->setLevel(level);
}

void cBox::update(Float dt) {
  if (m_ruins) m_ruins->update(dt);
  if (m_box) m_box->update(dt);
  updateFlash(dt);
}

void cBox::updateFlash(Float dt) {
  if (m_blink_state == kIdle) return;
  m_timer -= dt;
  // A fade of no length is over as soon as it starts.
  const Float f = m_timeout > 0.0f ? std::max(m_timer, 0.0f) / m_timeout : 0.0f;
  Int next = kIdle;
  if (m_blink_state == kFadingIn) {
    m_overlay_alpha = 1.0f - f;
    next = kFadingOut;
  } else {
    m_overlay_alpha = f;
    next = kFadingIn;
  }
  // When the timer runs out, the fade has reached its end alpha (f = 0), and the next fade starts
  // with a full timer.
  if (m_timer > 0.0f) return;
  m_timer = m_timeout;
  // Only the last half blink returns to idle. A count of 0 starts at 0 and only goes down, so it
  // never meets 1.
  m_blink_state = m_half_blinks_left == 1 ? static_cast<Int>(kIdle) : next;
  --m_half_blinks_left;
}

void cBox::draw() {
  // With no progress, lives count as 0, and the ruins are drawn.
  const Int lives = g_game_state ? g_game_state->m_lives : 0;
  if (lives <= 0) {
    if (m_ruins) m_ruins->draw();
    return;
  }
  if (m_box) m_box->draw();
  if (m_blink_state != kIdle && m_overlay) {
    m_overlay->setAlpha(m_overlay_alpha);
    m_overlay->draw();
  }
  m_burn->draw();
}

void cBox::setTint(UInt colour) {
  if (m_ruins) m_ruins->setColor(colour);
  if (m_box) m_box->setColor(colour);
}
