/*
 * Draws formatted debug text in a built-in font. The font is painted once into a square device
 * texture, and each printable character becomes one quad cut from it and queued on the renderer.
 * printText builds the texture on first use while enabled and releases it on its first call after
 * being disabled.
 */
#include "system/gfxdevelopermode.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "resource/texture.h"
#include "system/developerfont.h"
#include "system/gfxrenderer.h"

using namespace Platform::Gfx;

namespace {

constexpr UInt kTextColour = 0xFFFFFF64u;

}  // namespace

gfxDeveloperMode::gfxDeveloperMode() : m_glyph_width(kDeveloperGlyphWidth), m_glyph_height(kDeveloperGlyphHeight) {}

gfxDeveloperMode::~gfxDeveloperMode() = default;

void gfxDeveloperMode::makeTexture() {
  // This is set before the attempt, so a device or creation failure is not retried on every print;
  // printText then just finds no texture.
  m_texture_made = true;
  m_quad = gfxQuad();
  iRenderDevice* device = gfxRenderer::instance()->getDevice();
  cDeviceTexture* texture = nullptr;
  if (!device || failed(device->createTexture(kDeveloperFontSize, kDeveloperFontSize, Format::A8R8G8B8, Pool::Managed,
                                              &texture)))
    return;
  LockedRect locked;
  if (succeeded(texture->lockRect(0, &locked, nullptr, 0))) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kDeveloperFontSize) * kDeveloperFontSize * 3);
    paintDeveloperFont(rgb.data());
    for (Int y = 0; y < kDeveloperFontSize; ++y) {
      // Rows step by the lock's pitch, which may exceed four bytes per pixel, and each three-byte
      // painted pixel gets an opaque alpha.
      std::uint8_t* row = static_cast<std::uint8_t*>(locked.bits) + static_cast<std::size_t>(y) * locked.pitch;
      for (Int x = 0; x < kDeveloperFontSize; ++x) {
        std::memcpy(row + 4 * x, &rgb[(static_cast<std::size_t>(y) * kDeveloperFontSize + x) * 3], 3);
        row[4 * x + 3] = 0xFF;
      }
    }
    texture->unlockRect(0);
  }
  m_texture = std::make_unique<Engine::cTexture>(texture);
  m_quad.texture = m_texture.get();
  for (gfxVertex& v : m_quad.vertices) v.colour = kTextColour;
  m_glyphs_per_row = kDeveloperFontSize / m_glyph_width;
}

void gfxDeveloperMode::releaseTexture() {
  gfxRenderer* renderer = gfxRenderer::instance();
  // Quads of this texture may still wait in the batch.
  renderer->flush();
  // The renderer's texture slot is cleared too, so it holds no pointer to the texture about to be
  // freed.
  renderer->setTexture(nullptr, 0);
  m_quad.texture = nullptr;
  m_texture.reset();
  m_texture_made = false;
}

void gfxDeveloperMode::printText(Float x, Float y, const char* format, ...) {
  if (!m_enabled) {
    if (m_texture_made) releaseTexture();
    return;
  }
  if (!m_texture_made) makeTexture();
  if (!m_texture) return;
  va_list args;
  va_start(args, format);
  // Output longer than the buffer is cut to 127 characters, and a formatting error prints nothing.
  const Int written = std::vsnprintf(m_line, sizeof(m_line), format, args);
  va_end(args);
  if (written < 0) return;
  gfxRenderer* renderer = gfxRenderer::instance();
  renderer->setTexture(m_texture->getTexture(), 0);
  const Float size = static_cast<Float>(kDeveloperFontSize);
  const Float w = static_cast<Float>(m_glyph_width), h = static_cast<Float>(m_glyph_height);
  // x moves one cell for every character, the skipped ones included, so a space takes a cell's
  // width.
  for (const char* p = m_line; *p; ++p, x += w) {
    const Int c = static_cast<unsigned char>(*p);
    if (c < kDeveloperFirstGlyph || c > kDeveloperLastGlyph) continue;
    Int u = m_glyph_width * (c - kDeveloperFirstGlyph), v = 0;
    // A glyph past the first row's last cell is placed by its offset o from the first glyph of the
    // second row: o = 0 gives v of one cell height and u = 0.
    if (u > kDeveloperFontSize - m_glyph_width) {
      const Int o = c - m_glyphs_per_row - kDeveloperFirstGlyph;
      v = (o / m_glyphs_per_row + 1) * m_glyph_height;
      u = m_glyph_width * (o % m_glyphs_per_row);
    }
    const Float u0 = u / size, u1 = (u + m_glyph_width) / size, v0 = v / size, v1 = (v + m_glyph_height) / size;
    const Float corners[4][4] = {{x, y, u0, v0}, {x + w, y, u1, v0}, {x, y + h, u0, v1}, {x + w, y + h, u1, v1}};
    for (Int i = 0; i < 4; ++i) {
      gfxVertex& vertex = m_quad.vertices[i];
      vertex.x = corners[i][0];
      vertex.y = corners[i][1];
      vertex.u = corners[i][2];
      vertex.v = corners[i][3];
    }
    renderer->addQuad(m_quad);
  }
}
