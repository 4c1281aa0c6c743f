#pragma once
// The developer text overlay: formatted lines printed on screen in a fixed
// built-in font (7 x 16 pixel cells), for figures a developer wants to watch.
// The renderer owns it; its texture is made on the first print.
#include <memory>

#include "core/types.h"
#include "system/gfxquad.h"

class gfxDeveloperMode {
 public:
  gfxDeveloperMode();
  ~gfxDeveloperMode();
  gfxDeveloperMode(const gfxDeveloperMode&) = delete;
  gfxDeveloperMode& operator=(const gfxDeveloperMode&) = delete;

  void setEnabled(Bool on) { m_enabled = on; }
  Bool isEnabled() const { return m_enabled; }
  // One line from (x, y), characters 33..126 and spaces; anything else only
  // advances. While disabled the font texture is given back instead.
  void printText(Float x, Float y, const char* format, ...) __attribute__((format(printf, 4, 5)));

 private:
  void makeTexture();
  void releaseTexture();

  Bool m_enabled = false;
  Bool m_texture_made = false;
  Int m_glyph_width;
  Int m_glyph_height;
  Int m_glyphs_per_row = 0;
  char m_line[128] = {};
  gfxQuad m_quad;
  std::unique_ptr<Engine::cTexture> m_texture;
};
