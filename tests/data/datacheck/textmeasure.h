#pragma once
// Text as a font element lays it out: UTF-8 decoding, the width of a line
// and the lines of a wrapped text, with the font's own spacing rules (a
// space advances by spacewidth, a glyph by its advance, both plus
// intersymbol, times the multiplier; "/n" breaks the line).
#include <string>
#include <vector>

#include "dataset.h"

namespace DataCheck {

std::vector<unsigned> decodeUtf8(const std::string& text);

class cTextMeasure {
 public:
  // The font element's attributes over the data set's font and picture.
  cTextMeasure(const cDataSet& data, const cElement& font_element);
  bool valid() const { return m_valid; }

  double lineWidth(const std::vector<unsigned>& line) const;
  // The widest line of the text when drawn on one line per "/n".
  double width(const std::string& text) const;
  // The number of lines when wrapped at spaces within the width.
  int wrappedLines(const std::string& text, double wrap_width) const;
  double lineHeight() const { return (m_line_height + m_interlinear) * m_multiplier; }

 private:
  double advance(unsigned code) const;

  bool m_valid = false;
  const Font* m_font = nullptr;
  double m_texture_width = 0;
  double m_line_height = 0;
  double m_spacewidth = 10;
  double m_multiplier = 1;
  double m_intersymbol = 0;
  double m_interlinear = 0;
};

}  // namespace DataCheck
