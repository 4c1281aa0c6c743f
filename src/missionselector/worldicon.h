#pragma once
// One world on the world strip: its picture, its title and the stars earned
// in it against the stars it can give. The icon shrinks with its distance
// from the middle of the screen; a world that is not open is greyed.
//
// Reads the world's element of "game/worlds.xml" (children icon and title)
// and the strip's element world_selector (child info_stars, a text with two
// numbers: stars earned, stars possible).
#include <memory>

#include "core/types.h"
#include "math/vector2.h"

namespace Engine {
class iXML;
}
class gfxFont;
class gfxSprite;

class cWorldIcon {
 public:
  enum State : Int { kOpen = 0, kLocked = 1, kComingSoon = 2 };

  // zero_scale 0 keeps the scale at 1.
  cWorldIcon(Engine::iXML* world, Float zero_scale, Engine::iXML* selector, Int world_index, Int total_stars);
  virtual ~cWorldIcon();
  cWorldIcon(const cWorldIcon&) = delete;
  cWorldIcon& operator=(const cWorldIcon&) = delete;

  // Also works out the scale from the distance to the screen's middle.
  void setPosition(const Vector2& position);
  void draw();
  Bool hitTest(const Vector2& point);

  Float getScale() const { return m_scale; }
  const Vector2& getPosition() const { return m_position; }
  gfxSprite& picture() const { return *m_picture; }
  gfxFont& stars() const { return *m_stars; }

  Int m_state = kLocked;

 private:
  Vector2 m_position;
  Float m_scale = 1.0f;
  Float m_zero_scale;
  Vector2 m_title_size;
  Vector2 m_stars_size;
  std::unique_ptr<gfxSprite> m_picture;
  std::unique_ptr<gfxFont> m_title;
  std::unique_ptr<gfxFont> m_stars;
};
