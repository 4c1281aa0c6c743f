#pragma once
// One text drawn in a bitmap font: each character is a prepared quad from
// the font picture, set along a line (turned by the angle), aligned, wrapped
// at spaces inside a box when multiline, scaled by the multiplier and spread
// by the extra letter and line spacing. Texts are string-table keys unless
// "localized" is 0.
//
// Attributes: spacewidth (10), multiplier (1), intersymbol, interlinear,
// angle (degrees), localized (1), position, align (0 centred, 2 right, else
// left), color (white), multiline, size (the box), string, texture,
// use_filter (1), font (the definition file). A number out of its range
// (spacing within a texture's width either way, multiplier 0 to 100, angle
// within a turn, position and size within the layouts' coordinates) is
// logged with the layout's file and keeps its default. The glyph tables read from
// the definition are charged to the budget of what the game holds from its
// files while the text holds them; a font past it leaves the text without
// glyphs, as a missing font does.
#include <map>

#include "math/vector2.h"
#include "resource/font.h"
#include "resource/hold_budget.h"
#include "system/gfxobject.h"
#include "system/gfxquad.h"
#include "system/textureref.h"

namespace Engine {
class iXML;
}

enum gfxAlign : UInt {
  kAlignCentre = 0,
  kAlignLeft = 1,
  kAlignRight = 2,
};

class gfxFont : public gfxObject {
 public:
  gfxFont() = default;
  explicit gfxFont(Engine::iXML* element);
  // The first child with the tag; without one the font stays empty.
  gfxFont(Engine::iXML* parent, const String& tag);
  ~gfxFont() override = default;

  void setPosition(const Vector2& position) override { m_position = position; }
  Vector2* getPosition() override { return &m_position; }
  // The alpha byte of the colour, as a number 0..255.
  Float getAlpha() const override { return static_cast<Float>(m_colour >> 24); }
  // alpha 0..1 becomes the colour's alpha byte.
  void setAlpha(Float alpha) override;
  void setColor(UInt colour) override { m_colour = colour; }
  UInt getColor() const override { return m_colour; }
  void setFilter(Bool filter) override { m_filter = filter; }
  Bool getFilter() const override { return m_filter; }
  virtual void setMultiline(Bool multiline) { m_multiline = multiline; }
  virtual void setSize(const Vector2& size) { m_size = size; }
  virtual Vector2 getSize() const { return m_size; }

  void load(Engine::iXML* element);
  // Translated when localized; every "/n" becomes a line break.
  void setText(const WString& text);
  const WString& getText() const { return m_text; }
  WString translate(const WString& key) const;
  void draw(const Vector2& position) { drawText(position, m_text.c_str()); }
  void drawText(const Vector2& position, const wchar_t* text);
  // The width of the first line (with wordOnly, of the first word).
  Float measureText(const wchar_t* text, Bool wordOnly) const;
  // A space always counts as present.
  Bool hasGlyph(UInt16 character) const;
  Float getLineHeight() const { return m_line_height; }

 private:
  struct Glyph {
    gfxQuad quad;
    Float advance = 0.0f;
    Float width = 0.0f;
    Float height = 0.0f;
  };
  struct Pen {
    Float x = 0.0f;
    Float y = 0.0f;
  };

  void readFontFile(const String& name);
  // Charges what the counts make the tables hold; false when refused.
  Bool admitFont(const Engine::FontCounts& counts, const String& name);
  const Glyph* findGlyph(UInt character) const;
  Glyph* findGlyph(UInt character);
  Float spaceAdvance() const { return (m_intersymbol + m_spacewidth) * m_multiplier; }
  void advance(Pen& pen, Float distance) const;
  void breakLine(Pen& pen, Float line_start, const wchar_t* rest) const;
  void drawGlyph(Glyph& glyph, const Pen& pen);

  cTextureRef m_texture;
  Float m_multiplier = 1.0f;
  Float m_spacewidth = 10.0f;
  Float m_line_height = 0.0f;
  Float m_angle = 0.0f;
  Float m_intersymbol = 0.0f;
  Float m_interlinear = 0.0f;
  Bool m_localized = true;
  UInt m_colour = 0xFFFFFFFFu;
  Vector2 m_position;
  UInt m_align = kAlignCentre;
  WString m_text;
  Bool m_filter = true;
  Bool m_multiline = false;
  Vector2 m_size;
  // Ranges keyed by their last character.
  struct Range {
    UInt first = 0;
    UInt firstGlyph = 0;
  };
  std::map<UInt, Range> m_ranges;
  std::map<UInt, Glyph> m_glyphs;
  Engine::cHoldCharge m_charge;
};
