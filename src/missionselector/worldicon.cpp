/*
 * Draws one world's icon on the strip, scaled by how far it sits from the screen's centre.
 * setPosition works out the scale, draw applies it to the picture and both texts, and hitTest
 * checks taps against the scaled picture. The constructor fills the stars text with the count
 * earned, read from the profile, and the total passed in.
 */
#include "missionselector/worldicon.h"

#include <cmath>

#include "common/gamestate.h"
#include "common/profilekeys.h"
#include "system/gfxfont.h"
#include "system/gfxrenderer.h"
#include "system/gfxsprite.h"
#include "system/textformat.h"

namespace {

constexpr UInt kWhite = 0xFFFFFFFFu;
constexpr UInt kGrey = 0xFF969696u;

// The text at the icon: horizontal offsets stay, vertical ones shrink with
// the icon.
void drawScaled(gfxFont& font, const Vector2& size, const Vector2& at, Float scale) {
  // The base size is scaled evenly; of the font's own offset, x is kept and y is scaled, so the
  // text stays beside the shrunken icon.
  font.setSize(Vector2(size.x * scale, size.y * scale));
  const Vector2 own = *font.getPosition();
  font.draw(Vector2(at.x + own.x, at.y + own.y * scale));
}

}  // namespace

cWorldIcon::cWorldIcon(Engine::iXML* world, Float zero_scale, Engine::iXML* selector, Int world_index,
                       Int total_stars)
    : m_zero_scale(zero_scale),
      m_picture(std::make_unique<gfxSprite>(world, "icon")),
      m_title(std::make_unique<gfxFont>(world, "title")),
      m_stars(std::make_unique<gfxFont>(selector, "info_stars")) {
  m_title_size = m_title->getSize();
  m_stars_size = m_stars->getSize();
  const Int earned = g_game_state ? g_game_state->getInt(formatProfileKey(kKeyWorldStars, world_index), 0) : 0;
  m_stars->setText(formatNumbers(m_stars->getText(), {earned, total_stars}));
}

cWorldIcon::~cWorldIcon() = default;

void cWorldIcon::setPosition(const Vector2& position) {
  m_position = position;
  if (m_zero_scale != 0.0f) {
    const Float half = static_cast<Float>(g_screen_width / 2);
    // The scale falls with the distance d from the centre as 1 - sin(d / (half + zero_scale));
    // with half 400, zero_scale 100 and d 250, this gives 1 - sin(0.5), about 0.52.
    m_scale = 1.0f - std::sin(std::fabs(half - position.x) / (half + m_zero_scale));
  }
  m_picture->setPosition(position);
}

void cWorldIcon::draw() {
  // Locked and coming-soon icons are tinted grey; open ones are drawn white.
  m_picture->setColor(m_state != kOpen ? kGrey : kWhite);
  m_picture->drawTransformed(m_position.x, m_position.y, 0.0f, m_scale, m_scale);
  drawScaled(*m_title, m_title_size, m_position, m_scale);
  drawScaled(*m_stars, m_stars_size, m_position, m_scale);
}

Bool cWorldIcon::hitTest(const Vector2& point) { return m_picture->hitTest(point, m_scale, 0.0f); }
