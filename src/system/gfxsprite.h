#pragma once
// A textured rectangle read from one layout element: the workhorse of every
// screen, widget and battlefield object. Colours and texture coordinates are
// kept ready in one quad; a draw only places its corners and hands it over.
//
// Layout attributes: position, hotspot (the pivot, pixels from the rect's
// top-left), anchor, alpha, color (hex; six digits keep the alpha), texture,
// flip_v, flip_h, rect ("x y width height" in texture pixels), use_filter;
// from the data tools: opaque (1: every pixel of the picture is), clear (the
// bands of its frames' transparent middle, see clearbands.h). A number out
// of its range is logged with the layout's file and keeps its default; a
// damaged rect shows a stand-in cut from the picture (standInRect).
#include <memory>
#include <vector>

#include "math/mathutil.h"
#include "math/point.h"
#include "math/rect.h"
#include "system/clearbands.h"
#include "system/datavalue.h"
#include "system/gfxobject.h"
#include "system/gfxquad.h"
#include "system/textureref.h"

namespace Engine {
class iXML;
}

class gfxSprite : public gfxObject {
 public:
  gfxSprite() = default;
  explicit gfxSprite(Engine::iXML* element);
  // The first child with the tag; without one, "Can't load '<tag>' sprite"
  // is logged and the sprite stays empty (it draws and hits nothing).
  gfxSprite(Engine::iXML* parent, const String& tag);
  ~gfxSprite() override = default;
  // Copies hold a texture reference of their own.
  gfxSprite(const gfxSprite& other) = default;
  gfxSprite& operator=(const gfxSprite& other) = default;

  void setPosition(const Vector2& position) override { m_position = position; }
  Vector2* getPosition() override { return &m_position; }
  void setAlpha(Float alpha) override;
  void setColor(UInt colour) override;
  UInt getColor() const override { return m_quad.vertices[0].colour; }
  void setFlip(Bool v, Bool h) override;
  void setFilter(Bool filter) override { m_quad.filter = filter; }
  Bool getFilter() const override { return m_quad.filter; }

  virtual void drawAt(Float x, Float y);
  virtual void draw();
  // Turned by angle (radians, clockwise on screen) and scaled about the
  // hotspot, which lands on (x, y); scaleY 0 means scale.
  virtual void drawTransformed(Float x, Float y, Float angle, Float scale, Float scaleY);
  // As draw(), but leaves out `hole` (in the coordinates the sprite is drawn
  // in), which an opaque picture drawn later covers, except squares of
  // `corner` at its corners, where that picture's rounded corners let what
  // lies beneath through. Drawn whole when the sprite has clear bands of its
  // own or differs in colour from corner to corner.
  void drawAround(const Rect& hole, Float corner);
  virtual void setHotspot(const Point& hotspot) { m_hotspot = hotspot; }
  virtual Point getHotspot() const { return m_hotspot; }
  virtual Int getWidth() const { return saturateToInt(m_rect.right); }
  virtual Int getHeight() const { return saturateToInt(m_rect.bottom); }
  // x, y, width, height in texture pixels (stored in left, top, right, bottom).
  virtual void setRect(const Rect& rect);
  virtual Rect getRect() const { return m_rect; }
  // The unscaled, unanchored bounds of the sprite placed at `at`.
  virtual void getCorners(const Vector2& at, Rect& out) const;
  // Whether point lies in the sprite's scaled rectangle at its anchored
  // position (the hotspot stays unscaled); scaleY 0 means scale.
  virtual Bool hitTest(const Vector2& point, Float scale, Float scaleY);
  virtual void setBlend(Int source, Int destination);
  virtual void load(Engine::iXML* element);

  // Whether draw() leaves nothing of the virtual screen visible beneath:
  // an opaque picture drawn at full alpha with the usual blend over the
  // whole screen.
  Bool coversScreen() const;

  std::unique_ptr<gfxSprite> clone() const { return std::make_unique<gfxSprite>(*this); }
  // A texture with a picture.
  Bool isLoaded() const { return m_texture.device() != nullptr; }
  Engine::cTexture* getTexture() const { return m_texture.get(); }
  // Draws with this texture instead of the picture's own (not owned; laid
  // out as the own one, e.g. a gfxPaintedPicture of it); null goes back.
  void useTexture(Engine::cTexture* texture) { m_quad.texture = texture ? texture : m_texture.get(); }
  const gfxQuad& getQuad() const { return m_quad; }

 protected:
  // Layout positions and pivots lie within a few screens of the origin.
  static constexpr Float kMaxCoordinate = kMaxLayoutCoordinate;
  static constexpr Int kMaxPivot = 100000;

  // The frame whose clear bands apply to the rect shown; -1 when the frames
  // are not the picture's own (each read from an element of its own).
  virtual Int clearFrame() const { return 0; }
  // What a damaged rect shows instead: the picture's top-left corner, no
  // larger than a round button. A damaged button stays on screen and can
  // be tapped, yet no sprite cut from a shared sheet covers the screen with
  // the whole sheet and takes every tap meant for what lies below it.
  Rect standInRect() const;
  static constexpr UInt kStandInSize = 64;

  cTextureRef m_texture;
  gfxQuad m_quad;
  Rect m_rect;
  Vector2 m_position;
  Point m_hotspot;

 private:
  // The pieces around the clear bands, each a quad of its own; false when
  // the sprite must be drawn whole (turned, flipped, cropped, tinted by
  // corner, or blended so that a clear pixel changes the screen).
  Bool drawAroundClear(Float x, Float y, Float scale, Float scaleY);
  // The pieces (in the frame's pixels) of the sprite placed at (x, y), each
  // a quad of its own with the colour and texture coordinates the whole
  // quad gives its pixels.
  void drawPieces(Float x, Float y, Float scale, Float scaleY, const std::vector<Rect>& pieces);
  Bool isOneColour() const;

  Bool m_opaque = false;
  std::vector<gfxClearBand> m_clear;
  // The frame size the bands were found in.
  Float m_clear_w = 0.0f;
  Float m_clear_h = 0.0f;
};
