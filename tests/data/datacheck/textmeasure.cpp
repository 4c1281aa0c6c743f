/*
 * Measures text the way the game's fonts draw it. Text is decoded from UTF-8 into character codes
 * and split into lines at "/n". Each character's advance comes from the font's ranges and glyphs,
 * scaled by the texture width and the element's spacing attributes. Widths and word-wrapped line
 * counts are built from those advances. A cTextMeasure measures nothing until valid() holds, which
 * needs a parsed font and a decoded texture.
 */
#include "textmeasure.h"

#include <algorithm>
#include <cmath>

namespace DataCheck {

namespace {

// Splits at "/n", the data's line break.
std::vector<std::vector<unsigned>> lines(const std::vector<unsigned>& codes) {
  // Starts with one empty line, so empty text still yields one line and a trailing "/n" adds an
  // empty last line.
  std::vector<std::vector<unsigned>> out(1);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] == '/' && i + 1 < codes.size() && codes[i + 1] == 'n') {
      out.emplace_back();
      ++i;
    } else {
      out.back().push_back(codes[i]);
    }
  }
  return out;
}

}  // namespace

std::vector<unsigned> decodeUtf8(const std::string& text) {
  std::vector<unsigned> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte picks the continuation-byte count: below 0x80 none, below 0xE0 one, below 0xF0
    // two, otherwise three.
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    unsigned code = extra == 0 ? c : extra == 1 ? (c & 0x1Fu) : extra == 2 ? (c & 0x0Fu) : (c & 0x07u);
    ++i;
    // Each continuation byte adds six bits; "é" (C3 A9) gives (0x03 << 6) | 0x29 = 233. This stops
    // at the end of the text.
    for (; extra > 0 && i < text.size(); --extra, ++i) code = code << 6 | (static_cast<unsigned char>(text[i]) & 0x3Fu);
    out.push_back(code);
  }
  return out;
}

cTextMeasure::cTextMeasure(const cDataSet& data, const cElement& e) {
  m_font = &data.font(e.get("font"));
  const Picture& picture = data.picture(e.get("texture"));
  if (!m_font->parsed || !picture.decoded) return;
  m_texture_width = picture.width;
  // The line height is the tallest glyph's span times the texture height.
  for (const cFontFile::Glyph& g : m_font->file.getGlyphs())
    m_line_height = std::max(m_line_height, std::fabs(static_cast<double>(g.top - g.bottom)) * picture.height);
  m_spacewidth = e.number("spacewidth").value_or(10.0);
  m_multiplier = e.number("multiplier").value_or(1.0);
  m_intersymbol = e.number("intersymbol").value_or(0.0);
  m_interlinear = e.number("interlinear").value_or(0.0);
  m_valid = true;
}

double cTextMeasure::advance(unsigned code) const {
  if (code == ' ') return (m_intersymbol + m_spacewidth) * m_multiplier;
  for (const cFontFile::Range& r : m_font->file.getRanges())
    if (code >= r.first && code <= r.last) {
      // With a range starting at code 32 and firstGlyph 0, 'A' (65) maps to glyph 33.
      const std::size_t index = r.firstGlyph + (code - r.first);
      if (index >= m_font->file.getGlyphs().size()) return 0.0;
      return (m_font->file.getGlyphs()[index].advance * m_texture_width + m_intersymbol) * m_multiplier;
    }
  return 0.0;
}

double cTextMeasure::lineWidth(const std::vector<unsigned>& line) const {
  double width = 0.0;
  for (unsigned code : line) width += advance(code);
  return width;
}

double cTextMeasure::width(const std::string& text) const {
  double widest = 0.0;
  for (const auto& line : lines(decodeUtf8(text))) widest = std::max(widest, lineWidth(line));
  return widest;
}

int cTextMeasure::wrappedLines(const std::string& text, double wrap_width) const {
  int count = 0;
  for (const auto& line : lines(decodeUtf8(text))) {
    ++count;
    double pen = 0.0;
    std::vector<unsigned> word;
    auto place = [&]() {
      const double w = lineWidth(word);
      // A word on an empty line stays there even when it is wider than wrap_width.
      if (pen > 0.0 && pen + w > wrap_width) {
        ++count;
        pen = 0.0;
      }
      // Every placed word also reserves one space advance, including the line's last word.
      pen += w + advance(' ');
      word.clear();
    };
    for (unsigned code : line) {
      if (code == ' ')
        place();
      else
        word.push_back(code);
    }
    if (!word.empty()) place();
  }
  return count;
}

}  // namespace DataCheck
