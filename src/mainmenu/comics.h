#pragma once
// The short intro a player sees once, on the first request to play (mode
// 6): a comics page with an inset picture, seen first through a view framed
// on the inset that eases out over one second to the page's lower-right
// corner at screen size; a hand animation plays, then the screen fades and
// the comics are done. The mode machine makes a new object for every visit.
//
// "comics/comics.xml": "bg" (the page, a sprite in page units of 1366 x 768)
// and "hand" (a frame animation on the page). The inset is the whole
// texture "comics/background.png" on fixed page corners.
#include <memory>

#include "common/resourceloader.h"
#include "core/types.h"
#include "math/vector2.h"
#include "system/gfxquad.h"
#include "system/textureref.h"

namespace Engine {
class cXML;
}
class gfxAnimation;
class gfxSprite;

class cComics : public cResourceLoader {
 public:
  enum Phase : Int { kWaiting = 0, kCamera = 2, kHand = 3, kDone = 4 };

  static constexpr Float kPageWidth = 1366.0f;
  static constexpr Float kPageHeight = 768.0f;

  cComics();
  ~cComics() override;

  void precache() override;
  Bool load() override;
  void update(Float dt);
  // The hand has played and the fade it started is complete.
  Bool isDone() const;
  void draw();

  Int getPhase() const { return m_phase; }
  // The view of this moment, in page units.
  void getView(Vector2& top_left, Vector2& bottom_right) const;
  const Vector2& getEndTopLeft() const { return m_end_top_left; }

 private:
  void buildInset();

  Engine::cXML* m_layout = nullptr;
  Int m_phase = kWaiting;
  Float m_time = 0.0f;
  Float m_hand_frame_time = 1.0f / 30.0f;
  std::unique_ptr<gfxSprite> m_page;
  std::unique_ptr<gfxAnimation> m_hand;
  cTextureRef m_inset_texture;
  gfxQuad m_inset;
  Vector2 m_end_top_left;
  Vector2 m_end_bottom_right;
};
