/*
 * Reads a text's look from its layout element and reads the font definition into two maps,
 * character ranges keyed by their last character and glyphs by number, whose size is charged to
 * the shared hold budget. Text is drawn as one quad per glyph, with a pen that moves along the
 * angle. measureText gives the width of the rest of a line, which both alignment and the multiline
 * wrap at spaces use. The texture is fetched before the font file is read because glyph sizes
 * scale by its pixel size.
 */
#include "system/gfxfont.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "log/log.h"
#include "math/convert.h"
#include "math/mathutil.h"
#include "resource/font.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"
#include "settings/strings.h"
#include "system/datavalue.h"
#include "system/fontfile.h"
#include "system/gfxrenderer.h"
#include "xml/xml.h"

namespace {

constexpr UInt kLineBreak = 10;
constexpr UInt kSpace = 32;
constexpr UInt kNoBreakSpace = 160;
constexpr Float kPi = 3.14159265358979f;
// Glyph numbers are 16-bit in the ranges: no text reaches a glyph past them.
constexpr std::size_t kMaxGlyphs = 0x10000;
// A letter at most this many times its glyph.
constexpr Float kMaxMultiplier = 100.0f;

}  // namespace

gfxFont::gfxFont(Engine::iXML* element) { load(element); }

gfxFont::gfxFont(Engine::iXML* parent, const String& tag) {
  Engine::iXML* element = nullptr;
  if (parent && parent->getChild(tag, element)) load(element);
}

void gfxFont::load(Engine::iXML* element) {
  if (!element) return;
  // A damaged number is logged with the layout's file and keeps its
  // default: spacing in the texture's pixels, the text within a few screens.
  const char* const file = element->getFileName().c_str();
  readInRange(*element, L"spacewidth", m_spacewidth, -kMaxTexturePixels, kMaxTexturePixels, file);
  // A multiplier of 0 is in range and makes every glyph, space and line step zero.
  readInRange(*element, L"multiplier", m_multiplier, 0.0f, kMaxMultiplier, file);
  readInRange(*element, L"intersymbol", m_intersymbol, -kMaxTexturePixels, kMaxTexturePixels, file);
  readInRange(*element, L"interlinear", m_interlinear, -kMaxTexturePixels, kMaxTexturePixels, file);
  Float degrees = 0.0f;
  readInRange(*element, L"angle", degrees, -360.0f, 360.0f, file);
  m_angle = degrees * kPi / 180.0f;
  fromString(m_localized, element->getAttribute(L"localized"));
  readInRange(*element, L"position", m_position, -kMaxLayoutCoordinate, kMaxLayoutCoordinate, file);
  fromString(m_align, element->getAttribute(L"align"));
  DXColor colour(1.0f, 1.0f, 1.0f, 1.0f);
  fromString(colour, element->getAttribute(L"color"));
  // The alpha ends up in the top byte, which getAlpha and setAlpha read and write.
  m_colour = colour.toARGB();
  fromString(m_multiline, element->getAttribute(L"multiline"));
  readInRange(*element, L"size", m_size, 0.0f, kMaxLayoutCoordinate, file);
  const WString text = element->getAttribute(L"string");
  if (!text.empty()) setText(text);
  String texture;
  fromString(texture, element->getAttribute(L"texture"));
  // An empty name would only put a texture without picture in the cache.
  if (!texture.empty()) m_texture = cTextureRef::fetch(texture);
  gfxRenderer::instance()->setTexture(m_texture.device(), 0);
  m_filter = true;
  fromString(m_filter, element->getAttribute(L"use_filter"));
  String font;
  fromString(font, element->getAttribute(L"font"));
  // This comes last because glyph sizes are worked out from the texture fetched above; without a
  // texture they all come out 0.
  readFontFile(font);
}

Bool gfxFont::admitFont(const Engine::FontCounts& counts, const String& name) {
  const Engine::cHoldBudget::Bytes bytes =
      counts.ranges * Engine::mapEntryBytes<decltype(m_ranges)>() +
      std::min<std::uint64_t>(counts.glyphs, kMaxGlyphs) * Engine::mapEntryBytes<decltype(m_glyphs)>();
  // Every text of the font asks: a font the budget refused is told once.
  static std::set<String> told;
  const Engine::cHoldBudget& budget = Engine::cHoldBudget::instance();
  const Engine::cHoldBudget::Bytes charged = Engine::cHoldBudget::chargeFor(bytes, Engine::eHeldKind::font);
  // A name refused before is refused at once while its charge still cannot fit. The test is
  // written as held > limit - charged, after checking charged against limit, so it neither
  // overflows nor goes below zero. The set is static and shared by every font object.
  if (told.count(name) != 0 && (charged > budget.limit() || budget.held() > budget.limit() - charged)) return false;
  if (m_charge.take(bytes, name, Engine::eHeldKind::font)) return true;
  told.insert(name);
  return false;
}

void gfxFont::readFontFile(const String& name) {
  // Everything is emptied and uncharged first, so any early return below leaves a font with no
  // glyphs and nothing charged.
  m_ranges.clear();
  m_glyphs.clear();
  m_charge.drop();
  m_line_height = 0.0f;
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  // Every text of the font reads it: one found broken is not read again.
  if (resources && resources->isBrokenFile(name)) return;
  std::vector<std::uint8_t> bytes;
  const Engine::FontBytes read = Engine::readFontBytes(
      name, bytes, [this, &name](const Engine::FontCounts& counts) { return admitFont(counts, name); });
  if (read == Engine::FontBytes::refused) return;
  // The callback may have charged before a read that then failed, so only a fully read file keeps
  // its charge.
  if (read != Engine::FontBytes::read) m_charge.drop();
  if (read == Engine::FontBytes::larger) {
    static std::set<String> told;
    // Each oversized name is logged once per run and remembered as broken with an empty charge.
    if (told.insert(name).second)
      Engine::logMessage("(WW) Font '%s' is larger than a font can need; it is not read.", name.c_str());
    if (resources) resources->rememberBrokenFile(name, Engine::cHoldCharge());
    return;
  }
  if (read == Engine::FontBytes::unreadable) {
    // Unlike the cases around it, a missing file is not remembered, and the next text looks for it
    // again.
    Engine::logMessage("(WW) Specified font '%s' not found.", name.c_str());
    return;
  }
  cFontFile file;
  if (!file.parse(bytes)) {
    Engine::logMessage("(WW) Specified font '%s' is not valid.", name.c_str());
    // Read and found broken, it keeps its charge for the run, as a picture
    // found broken does.
    if (resources) resources->rememberBrokenFile(name, std::move(m_charge));
    m_charge.drop();
    return;
  }
  const Engine::cTexture* texture = m_texture.get();
  const Float tw = texture ? static_cast<Float>(texture->getTextureWidth()) : 0.0f;
  const Float th = texture ? static_cast<Float>(texture->getTextureHeight()) : 0.0f;
  // Two ranges with the same last character keep only the later one.
  for (const cFontFile::Range& r : file.getRanges()) m_ranges[r.last] = Range{r.first, r.firstGlyph};
  const std::vector<cFontFile::Glyph>& glyphs = file.getGlyphs();
  const std::size_t count = std::min<std::size_t>(glyphs.size(), kMaxGlyphs);
  for (std::size_t n = 0; n < count; ++n) {
    const cFontFile::Glyph& g = glyphs[n];
    Glyph& glyph = m_glyphs[static_cast<UInt>(n)];
    glyph.quad.texture = m_texture.get();
    const Float uv[4][2] = {
        {g.left, 1.0f - g.top}, {g.right, 1.0f - g.top}, {g.left, 1.0f - g.bottom}, {g.right, 1.0f - g.bottom}};
    for (Int i = 0; i < 4; ++i) {
      glyph.quad.vertices[i].u = uv[i][0];
      glyph.quad.vertices[i].v = uv[i][1];
    }
    glyph.advance = g.advance * tw;
    // Coordinates are fractions of the texture: left 0.25 and right 0.5 on a 256-pixel-wide
    // texture give a width of 64.
    glyph.width = (g.right - g.left) * tw;
    glyph.height = (g.top - g.bottom) * th;
    m_line_height = std::max(m_line_height, std::fabs(glyph.height));
  }
}

void gfxFont::setAlpha(Float alpha) {
  // alpha 1 gives 255, and values outside 0..1 are first held to that range.
  const UInt byte = static_cast<UInt>(saturateToInt(std::clamp(alpha, 0.0f, 1.0f) * 255.0f)) & 0xFFu;
  m_colour = (m_colour & 0x00FFFFFFu) | byte << 24;
}

void gfxFont::setText(const WString& text) {
  const WString translated = translate(text);
  m_text.clear();
  for (std::size_t i = 0; i < translated.size(); ++i) {
    // L"a/nb" becomes a, a line break, b; a slash not followed by n, or at the end, stays as it
    // is.
    if (translated[i] == L'/' && i + 1 < translated.size() && translated[i + 1] == L'n') {
      m_text += static_cast<wchar_t>(kLineBreak);
      ++i;
    } else {
      m_text += translated[i];
    }
  }
}

WString gfxFont::translate(const WString& key) const {
  Engine::iStringManager* strings = Engine::iStringManager::instance();
  return m_localized && strings ? strings->translate(key) : key;
}

const gfxFont::Glyph* gfxFont::findGlyph(UInt character) const {
  const auto range = m_ranges.lower_bound(character);
  // lower_bound finds the first range ending at or after the character, and that range must also
  // start at or before it.
  if (range == m_ranges.end() || range->second.first > character) return nullptr;
  // The glyph is the range's first glyph plus the offset: a range 65..90 starting at glyph 10 maps
  // 67 to glyph 12.
  const auto glyph = m_glyphs.find(range->second.firstGlyph + (character - range->second.first));
  return glyph == m_glyphs.end() ? nullptr : &glyph->second;
}

gfxFont::Glyph* gfxFont::findGlyph(UInt character) {
  return const_cast<Glyph*>(static_cast<const gfxFont*>(this)->findGlyph(character));
}

Bool gfxFont::hasGlyph(UInt16 character) const { return character == kSpace || findGlyph(character) != nullptr; }

Float gfxFont::measureText(const wchar_t* text, Bool wordOnly) const {
  Float width = 0.0f;
  for (const wchar_t* p = text; *p; ++p) {
    const UInt c = static_cast<UInt>(*p);
    if (c == kLineBreak) return width;
    if (c == kSpace || c == kNoBreakSpace) {
      if (wordOnly) return width;
      // In a multiline box the line ends before a word that would reach the box width, as drawText
      // breaks there.
      if (m_multiline && m_size.x <= width + measureText(p + 1, true)) return width;
      width += spaceAdvance();
    } else if (const Glyph* glyph = findGlyph(c)) {
      // Characters with no glyph add nothing, matching drawText, which skips them without moving.
      width += (glyph->advance + m_intersymbol) * m_multiplier;
    }
  }
  return width;
}

void gfxFont::advance(Pen& pen, Float distance) const {
  if (m_angle != 0.0f) {
    pen.x += std::cos(m_angle) * distance;
    pen.y += std::sin(m_angle) * distance;
  } else {
    pen.x += distance;
  }
}

void gfxFont::breakLine(Pen& pen, Float line_start, const wchar_t* rest) const {
  pen.x = line_start;
  // The next line is aligned by the width of its own first line, up to its next break.
  const Float w = measureText(rest, false);
  if (m_align == kAlignCentre)
    pen.x += m_multiline ? (m_size.x - w) / 2.0f : -w / 2.0f;
  else if (m_align == kAlignRight)
    pen.x -= w;
  // The step is always straight down in y, whatever the angle.
  pen.y += (m_interlinear + m_line_height) * m_multiplier;
}

void gfxFont::drawGlyph(Glyph& glyph, const Pen& pen) {
  gfxQuad& q = glyph.quad;
  const Float m = glyph.width * m_multiplier, l = glyph.height * m_multiplier;
  Float corners[4][2] = {{pen.x, pen.y}, {pen.x + m, pen.y}, {pen.x, pen.y + l}, {pen.x + m, pen.y + l}};
  if (m_angle != 0.0f) {
    const Float c = std::cos(m_angle), s = std::sin(m_angle);
    // The width runs along (cos, sin) and the height along (-sin, cos), turning the cell about the
    // pen.
    const Float turned[4][2] = {{pen.x, pen.y},
                                {pen.x + m * c, pen.y + m * s},
                                {pen.x - l * s, pen.y + l * c},
                                {pen.x + m * c - l * s, pen.y + m * s + l * c}};
    std::copy(&turned[0][0], &turned[0][0] + 8, &corners[0][0]);
  }
  for (Int i = 0; i < 4; ++i) {
    q.vertices[i].x = corners[i][0];
    q.vertices[i].y = corners[i][1];
    // Colour and filter are written into the glyph's stored quad on each draw, because one quad
    // serves every use of that glyph.
    q.vertices[i].colour = m_colour;
  }
  q.filter = m_filter;
  gfxRenderer::instance()->addQuad(q);
}

void gfxFont::drawText(const Vector2& position, const wchar_t* text) {
  Vector2 at = position;
  // Any anchor other than top-left has anchorPoint move the start point before alignment.
  if (m_anchor != kAnchorTopLeft) anchorPoint(at);
  const Float line_start = at.x;
  const Float w = measureText(text, false);
  const Float c = std::cos(m_angle), s = std::sin(m_angle);
  Pen pen{at.x, at.y};
  if (m_align == kAlignCentre) {
    // Turned text is shifted back along its own direction by half or all of the first line's
    // width.
    if (m_angle != 0.0f)
      pen = Pen{at.x - c * w / 2.0f, at.y - s * w / 2.0f};
    else
      pen.x = m_multiline ? at.x + (m_size.x - w) / 2.0f : at.x - w / 2.0f;
  } else if (m_align == kAlignRight) {
    if (m_angle != 0.0f)
      pen = Pen{at.x - c * w, at.y - s * w};
    else
      pen.x = at.x - w;
  }
  for (const wchar_t* p = text; *p;) {
    const UInt character = static_cast<UInt>(*p++);
    if (m_multiline && character == kSpace) {
      // Distance is measured from the line's start in x only, and the space is replaced by a break
      // when the next word would reach the box width.
      if (m_size.x <= (pen.x - line_start) + measureText(p, true))
        breakLine(pen, line_start, p);
      else
        advance(pen, spaceAdvance());
    } else if (character == kLineBreak) {
      breakLine(pen, line_start, p);
    } else if (character == kSpace || character == kNoBreakSpace) {
      advance(pen, spaceAdvance());
    } else if (Glyph* glyph = findGlyph(character)) {
      drawGlyph(*glyph, pen);
      advance(pen, (glyph->advance + m_intersymbol) * m_multiplier);
    }
  }
}
