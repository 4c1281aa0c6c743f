#pragma once
// A short message across the middle of the screen as a wave of dots: each
// character comes from a dot-matrix font mask, the text flies in from the
// right edge at 900 pixels a second, holds centred for a second and flies
// out to the left, every column bobbing on a sine wave (0.2 rad from its
// neighbour). It ends by itself once every column has left the screen.
// Characters the font does not hold are left out without a gap. Nothing in
// the game shows one yet.
//
// "game/infostring.xml": dot (the sprite of a lit dot, with dots_delta, the
// distance between dots both ways, and amplitude, the bob's height); font
// (width and height of a character in dots, symbols: the characters the
// mask holds in order, file: the mask). The mask is height rows of
// (symbols x width) bytes, 0 for a lit dot; a file of another size is
// logged and read as far as it goes.
#include <memory>
#include <vector>

#include "core/types.h"
#include "game/controls/hud/symbol.h"

namespace Engine {
class iXML;
}
class gfxSprite;

class cInfoString {
 public:
  enum Stage : Int { kFlyingIn = 0, kHolding = 1, kFlyingOut = 2 };
  // The largest mask read; a font asking for more gets none.
  static constexpr Int kMaxMaskBytes = 1 << 20;

  cInfoString();
  virtual ~cInfoString();
  cInfoString(const cInfoString&) = delete;
  cInfoString& operator=(const cInfoString&) = delete;

  // Starts the message from the right edge, whatever is showing. The format
  // is the program's own, never a text from data.
  void show(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // The number with at least two digits.
  void showNumber(Int number);
  void update(Float dt);
  // Screen space.
  void draw();

  // What the symbols draw with.
  Bool isLit(Int index) const;
  void drawDot(Float x, Float y) const;

  Bool isActive() const { return m_active; }
  Int getStage() const { return m_stage; }
  Float getX() const { return m_x; }
  Float getY() const { return m_y; }
  Int getHeight() const { return m_height; }
  Int getRowLength() const { return m_row_length; }
  Float getDotsDelta() const { return m_dots_delta; }
  const std::vector<cSymbol>& getCharacters() const { return m_characters; }

 private:
  void readFont(Engine::iXML* font);
  void readMask(const String& file);

  Bool m_active = false;
  Int m_stage = kFlyingIn;
  std::unique_ptr<gfxSprite> m_dot;
  std::vector<unsigned char> m_mask;
  Int m_width = 0;
  Int m_height = 0;
  Int m_row_length = 0;
  Float m_amplitude = 0.0f;
  Float m_dots_delta = 0.0f;
  String m_symbols;
  Float m_x = 0.0f;
  Float m_y = 0.0f;
  Float m_phase = 0.0f;
  Float m_hold_time = 0.0f;
  std::vector<cSymbol> m_characters;
};
