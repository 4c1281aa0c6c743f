/*
 * Reads a sprite from a layout element into one ready quad and hands that quad to the renderer on
 * each draw. load fills colour, texture, flips and rect in an order the texture coordinates depend
 * on, because setRect needs the texture and both flip flags already set. drawTransformed places
 * the four corners about the hotspot. When the sprite has clear bands and is not turned,
 * drawAroundClear splits it into pieces that skip the transparent middle, through drawPieces;
 * drawAround uses the same path for a hole that a later picture covers. coversScreen and hitTest
 * measure the same anchored rectangle without drawing.
 */
#include "system/gfxsprite.h"

#include <algorithm>
#include <cmath>

#include "log/log.h"
#include "math/convert.h"
#include "math/mathutil.h"
#include "resource/texture.h"
#include "system/datavalue.h"
#include "system/gfxrenderer.h"
#include "xml/xml.h"

namespace {

// Anchor values run 0..8; load keeps the default for any value above this.
constexpr UInt kLastAnchor = 8;

}  // namespace

// In a constructor the call reaches gfxSprite's own load even for a subclass; the qualification
// makes that explicit.
gfxSprite::gfxSprite(Engine::iXML* element) { gfxSprite::load(element); }

gfxSprite::gfxSprite(Engine::iXML* parent, const String& tag) {
  Engine::iXML* element = nullptr;
  // A null parent or a missing child leaves every member at its default, so the rect has zero size
  // and drawTransformed returns at once.
  if (parent && parent->getChild(tag, element))
    gfxSprite::load(element);
  else
    Engine::logMessage("Can't load '%s' sprite", tag.c_str());
}

void gfxSprite::load(Engine::iXML* element) {
  if (!element) return;
  // A damaged number is logged with the layout's file and keeps the default,
  // so that a widget stays on the screen and within the pointer's reach.
  const char* const file = element->getFileName().c_str();
  readInRange(*element, L"position", m_position, -kMaxCoordinate, kMaxCoordinate, file);
  readInRange(*element, L"hotspot", m_hotspot, -kMaxPivot, kMaxPivot, file);
  readInRange(*element, L"anchor", m_anchor, 0u, kLastAnchor, file);
  // Reset before reading, so a missing or bad alpha gives full opacity rather than the value from
  // an earlier load.
  m_alpha = 1.0f;
  readInRange(*element, L"alpha", m_alpha, 0.0f, 1.0f, file);
  // White at the alpha just read. setColor then gives every corner this colour and takes m_alpha
  // back from its top byte, so a colour carrying its own alpha wins.
  DXColor colour(1.0f, 1.0f, 1.0f, m_alpha);
  fromString(colour, element->getAttribute(L"color"));
  setColor(colour.toARGB());
  String texture;
  fromString(texture, element->getAttribute(L"texture"));
  if (!texture.empty()) {
    m_texture = cTextureRef::fetch(texture);
    m_quad.texture = m_texture.get();
    gfxRenderer::instance()->setTexture(m_texture.device(), 0);
  } else {
    m_quad.texture = nullptr;
  }
  // Reset before setRect, so the texture coordinates follow this element's flags only.
  m_flip_v = m_flip_h = false;
  fromString(m_flip_v, element->getAttribute(L"flip_v"));
  fromString(m_flip_h, element->getAttribute(L"flip_h"));
  Rect rect(0.0f, 0.0f, 0.0f, 0.0f);
  if (!readInRange(*element, L"rect", rect, 0.0f, kMaxTexturePixels, file) && !element->getAttribute(L"rect").empty())
    rect = standInRect();
  setRect(rect);
  Bool filter = false;
  fromString(filter, element->getAttribute(L"use_filter"));
  setFilter(filter);
  m_opaque = false;
  fromString(m_opaque, element->getAttribute(L"opaque"));
  // The size the clear bands were measured in; drawAroundClear uses the bands only while the rect
  // keeps exactly this size.
  m_clear_w = rect.right;
  m_clear_h = rect.bottom;
  m_clear = parseClearBands(element->getAttribute(L"clear"), m_clear_w, m_clear_h);
}

Rect gfxSprite::standInRect() const {
  const Engine::cTexture* texture = m_texture.get();
  if (!texture) return Rect(0.0f, 0.0f, 0.0f, 0.0f);
  // An atlas is measured by its whole texture, otherwise by the image; each side is capped at 64,
  // so a 512 x 32 image gives 64 x 32.
  const UInt* size = texture->isAtlas() ? texture->getTextureSize() : texture->getImageSize();
  return Rect(0.0f, 0.0f, static_cast<Float>(std::min(size[0], kStandInSize)),
              static_cast<Float>(std::min(size[1], kStandInSize)));
}

void gfxSprite::setAlpha(Float alpha) {
  m_alpha = alpha;
  // The clamp bounds only the byte: alpha 1.7 writes 0xFF while m_alpha keeps 1.7.
  const UInt byte = static_cast<UInt>(saturateToInt(std::clamp(alpha, 0.0f, 1.0f) * 255.0f)) & 0xFFu;
  // Only the alpha byte is replaced; each corner keeps its own RGB.
  for (gfxVertex& v : m_quad.vertices) v.colour = (v.colour & 0x00FFFFFFu) | byte << 24;
}

void gfxSprite::setColor(UInt colour) {
  for (gfxVertex& v : m_quad.vertices) v.colour = colour;
  // For example, 0x80FFFFFF gives 128 / 255, about 0.502.
  m_alpha = static_cast<Float>(colour >> 24) / 255.0f;
}

void gfxSprite::setFlip(Bool v, Bool h) {
  // Unchanged flags skip recomputing the texture coordinates.
  if (v == m_flip_v && h == m_flip_h) return;
  m_flip_v = v;
  m_flip_h = h;
  setRect(m_rect);
}

void gfxSprite::setRect(const Rect& rect) {
  m_rect = rect;
  const Engine::cTexture* texture = m_texture.get();
  // A texture without a picture has no size to divide by.
  if (!texture || texture->getTextureWidth() == 0 || texture->getTextureHeight() == 0) return;
  const Float tw = static_cast<Float>(texture->getTextureWidth());
  const Float th = static_cast<Float>(texture->getTextureHeight());
  // right and bottom hold width and height. With a texture 256 wide, x 64 and width 32 give u from
  // 0.25 to 0.375.
  const Float ua = rect.left / tw, ub = (rect.left + rect.right) / tw;
  const Float va = rect.top / th, vb = (rect.top + rect.bottom) / th;
  const Float l = m_flip_h ? ub : ua, r = m_flip_h ? ua : ub;
  const Float t = m_flip_v ? vb : va, b = m_flip_v ? va : vb;
  // Corner order is top-left, top-right, bottom-left, bottom-right; drawTransformed and drawPieces
  // rely on the same order.
  const Float uv[4][2] = {{l, t}, {r, t}, {l, b}, {r, b}};
  for (Int i = 0; i < 4; ++i) {
    m_quad.vertices[i].u = uv[i][0];
    m_quad.vertices[i].v = uv[i][1];
  }
}

void gfxSprite::drawAt(Float x, Float y) { drawTransformed(x, y, 0.0f, 1.0f, 0.0f); }

void gfxSprite::draw() { drawAt(m_position.x, m_position.y); }

void gfxSprite::drawTransformed(Float x, Float y, Float angle, Float scale, Float scaleY) {
  if (getWidth() == 0 || getHeight() == 0) return;
  // Anchored sprites have (x, y) moved by applyAnchor before anything is placed.
  if (m_anchor != kAnchorTopLeft) applyAnchor(x, y);
  if (scaleY == 0.0f) scaleY = scale;
  // Only an unturned sprite may be split; true means the pieces were queued and the whole quad
  // must not be drawn as well.
  if (angle == 0.0f && drawAroundClear(x, y, scale, scaleY)) return;
  const Float hx = static_cast<Float>(m_hotspot.x), hy = static_cast<Float>(m_hotspot.y);
  const Float w = m_rect.right, h = m_rect.bottom;
  // The half-pixel shift puts texel centres on pixel centres.
  const Float left = -hx * scale - 0.5f, right = (w - hx) * scale - 0.5f;
  const Float top = -hy * scaleY - 0.5f, bottom = (h - hy) * scaleY - 0.5f;
  const Float offsets[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
  if (angle == 0.0f) {
    for (Int i = 0; i < 4; ++i) {
      m_quad.vertices[i].x = x + offsets[i][0];
      m_quad.vertices[i].y = y + offsets[i][1];
    }
  } else {
    // With y growing downward, a positive angle turns clockwise on screen.
    const Float c = std::cos(angle), s = std::sin(angle);
    for (Int i = 0; i < 4; ++i) {
      const Float dx = offsets[i][0], dy = offsets[i][1];
      m_quad.vertices[i].x = x + dx * c - dy * s;
      m_quad.vertices[i].y = y + dx * s + dy * c;
    }
  }
  gfxRenderer::instance()->addQuad(m_quad);
}

Bool gfxSprite::drawAroundClear(Float x, Float y, Float scale, Float scaleY) {
  if (m_clear.empty() || m_flip_h || m_flip_v || m_rect.right != m_clear_w || m_rect.bottom != m_clear_h) return false;
  // Each piece copies the quad's corner colours unchanged, so the pieces match the whole quad only
  // when all four corners are equal.
  if (!isOneColour()) return false;
  // A clear texel adds nothing only when its alpha or itself weighs it.
  const Bool source = m_quad.srcBlend == Platform::Gfx::Blend::SrcAlpha || m_quad.srcBlend == Platform::Gfx::Blend::One;
  const Bool destination =
      m_quad.dstBlend == Platform::Gfx::Blend::InvSrcAlpha || m_quad.dstBlend == Platform::Gfx::Blend::One;
  if (!source || !destination) return false;
  const std::vector<Rect> pieces = framePieces(m_clear, clearFrame(), m_clear_w, m_clear_h);
  // No pieces means nothing can be left out, so the caller draws the quad whole.
  if (pieces.empty()) return false;
  drawPieces(x, y, scale, scaleY, pieces);
  return true;
}

void gfxSprite::drawAround(const Rect& hole, Float corner) {
  if (getWidth() == 0 || getHeight() == 0) return;
  Float x = m_position.x, y = m_position.y;
  if (m_anchor != kAnchorTopLeft) applyAnchor(x, y);
  const Float w = m_rect.right, h = m_rect.bottom;
  // The hole in the frame's pixels, within the frame.
  const Float left = x - static_cast<Float>(m_hotspot.x), top = y - static_cast<Float>(m_hotspot.y);
  // The hole is moved into frame pixels and clamped to the frame: with the frame's left edge at
  // 100 and the hole starting at 90, the hole starts at 0.
  const Rect area(std::max(hole.left - left, 0.0f), std::max(hole.top - top, 0.0f), std::min(hole.right - left, w),
                  std::min(hole.bottom - top, h));
  const std::vector<gfxClearBand> bands = notchedHole(area, corner);
  if (!m_clear.empty() || !isOneColour() || bands.empty()) {
    draw();
    return;
  }
  drawPieces(x, y, 1.0f, 1.0f, framePieces(bands, 0, w, h));
}

void gfxSprite::drawPieces(Float x, Float y, Float scale, Float scaleY, const std::vector<Rect>& pieces) {
  const Float w = m_rect.right, h = m_rect.bottom;
  const Float hx = static_cast<Float>(m_hotspot.x), hy = static_cast<Float>(m_hotspot.y);
  // The pieces' corners and texture coordinates lie on the lines of the
  // whole quad, so each pixel gets the colour the whole quad gives it.
  const gfxVertex* v = m_quad.vertices;
  // The span from corner 0 to the opposite corner 3 is negative for a flipped axis, so
  // interpolation still follows the flip. For example, a piece from 8 to 24 of 32 pixels with u
  // from 0.25 to 0.375 gets u from 0.28125 to 0.34375.
  const Float u0 = v[0].u, v0 = v[0].v, du = v[3].u - u0, dv = v[3].v - v0;
  gfxQuad piece = m_quad;
  for (const Rect& p : pieces) {
    const Float xs[2] = {x + (p.left - hx) * scale - 0.5f, x + (p.right - hx) * scale - 0.5f};
    const Float ys[2] = {y + (p.top - hy) * scaleY - 0.5f, y + (p.bottom - hy) * scaleY - 0.5f};
    const Float us[2] = {u0 + du * (p.left / w), u0 + du * (p.right / w)};
    const Float vs[2] = {v0 + dv * (p.top / h), v0 + dv * (p.bottom / h)};
    // i & 1 picks the left or right edge and i >> 1 the top or bottom edge, matching the corner
    // order setRect uses.
    for (Int i = 0; i < 4; ++i) {
      piece.vertices[i].x = xs[i & 1];
      piece.vertices[i].y = ys[i >> 1];
      piece.vertices[i].u = us[i & 1];
      piece.vertices[i].v = vs[i >> 1];
    }
    gfxRenderer::instance()->addQuad(piece);
  }
}

Bool gfxSprite::isOneColour() const {
  const gfxVertex* v = m_quad.vertices;
  return v[1].colour == v[0].colour && v[2].colour == v[0].colour && v[3].colour == v[0].colour;
}

Bool gfxSprite::coversScreen() const {
  // Full alpha is required both in m_alpha and in corner 0's alpha byte.
  if (!m_opaque || !isLoaded() || m_alpha < 1.0f || (m_quad.vertices[0].colour >> 24) != 0xFFu) return false;
  // Only these blend pairs let an opaque texel replace what lies beneath.
  if (m_quad.srcBlend != Platform::Gfx::Blend::SrcAlpha && m_quad.srcBlend != Platform::Gfx::Blend::One) return false;
  if (m_quad.dstBlend != Platform::Gfx::Blend::InvSrcAlpha && m_quad.dstBlend != Platform::Gfx::Blend::Zero)
    return false;
  Vector2 at = m_position;
  if (m_anchor != kAnchorTopLeft) {
    // On the screen, whatever view the renderer holds.
    applyAnchor(at.x, at.y);
    Float offset_x = 0.0f, offset_y = 0.0f;
    gfxRenderer::instance()->getViewOffset(offset_x, offset_y);
    // Subtracting the view offset gives the position on the virtual screen, the space the
    // screen-size test uses.
    at -= Vector2(offset_x, offset_y);
  }
  Rect drawn;
  getCorners(at, drawn);
  // Drawn half a pixel up and left, onto pixel centres at whole numbers.
  return drawn.left <= 0.0f && drawn.top <= 0.0f && drawn.right >= static_cast<Float>(g_screen_width) &&
         drawn.bottom >= static_cast<Float>(g_screen_height);
}

void gfxSprite::getCorners(const Vector2& at, Rect& out) const {
  const Float hx = static_cast<Float>(m_hotspot.x), hy = static_cast<Float>(m_hotspot.y);
  const Float w = m_rect.right, h = m_rect.bottom;
  out = Rect();
  out.empty = true;
  out.addPoint(at.x - hx, at.y - hy);
  out.addPoint(at.x + w - hx, at.y - hy);
  out.addPoint(at.x + w - hx, at.y + h - hy);
  out.addPoint(at.x - hx, at.y + h - hy);
}

Bool gfxSprite::hitTest(const Vector2& point, Float scale, Float scaleY) {
  if (scaleY == 0.0f) scaleY = scale;
  Vector2 p = m_position;
  if (m_anchor != kAnchorTopLeft) anchorPoint(p);
  // The hotspot is subtracted unscaled while the size is scaled: position 100, hotspot 10, width
  // 40 and scale 2 give x from 90 to 170.
  const Float ox = p.x - static_cast<Float>(m_hotspot.x), oy = p.y - static_cast<Float>(m_hotspot.y);
  Rect area;
  area.fromOriginSize(Point(saturateToInt(ox), saturateToInt(oy)),
                      saturateToInt(static_cast<Float>(getWidth()) * scale),
                      saturateToInt(static_cast<Float>(getHeight()) * scaleY));
  return area.contains(point);
}

void gfxSprite::setBlend(Int source, Int destination) {
  // Only the quad records the pair; the renderer batches quads by it when they are added.
  m_quad.srcBlend = source;
  m_quad.dstBlend = destination;
}
