/*
 * Converts between numbers and the text the data files hold using std::to_chars and
 * std::from_chars, which ignore the locale. It also splits word lists and reads hex colours.
 */
#include "numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace DataKit {

std::string formatNumber(double value) {
  // Zero, infinities and NaN all print as "0".
  if (value == 0.0 || !std::isfinite(value)) return "0";
  // Six decimals at most, trailing zeros dropped: enough for pixels and
  // seconds, and never an exponent.
  char buffer[64];
  // Tracing 2.5 gives "2.500000", then "2.5". A value of -1e-7 rounds to -0, prints "-0" after
  // trimming, and becomes "0".
  const double rounded = std::round(value * 1e6) / 1e6;
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), rounded, std::chars_format::fixed, 6);
  std::string text(buffer, result.ptr);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  return text;
}

std::optional<double> parseNumber(const std::string& text) {
  double value = 0.0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  // from_chars accepts no '+', so one is skipped first. Fixed format stops at 'e', so "1e3" fails,
  // as do "", "+" and " 1".
  if (begin != end && *begin == '+') ++begin;
  const auto result = std::from_chars(begin, end, value, std::chars_format::fixed);
  if (begin == end || result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return value;
}

std::vector<std::string> splitWords(const std::string& text, char separator) {
  std::vector<std::string> out;
  std::string word;
  for (char c : text) {
    // With the default separator, tabs and line breaks split too. Runs of separators give no empty
    // words, so "a,,b" split at ',' is {a, b}.
    if (c == separator || (separator == ' ' && (c == '\t' || c == '\n' || c == '\r'))) {
      if (!word.empty()) out.push_back(word);
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) out.push_back(word);
  return out;
}

std::optional<std::vector<double>> parseNumbers(const std::string& text) {
  std::vector<double> out;
  // Text with no words gives an empty list, not nullopt.
  for (const std::string& word : splitWords(text)) {
    const std::optional<double> value = parseNumber(word);
    if (!value) return std::nullopt;
    out.push_back(*value);
  }
  return out;
}

std::optional<unsigned> parseColour(const std::string& text) {
  if (text.size() != 8 && text.size() != 6) return std::nullopt;
  unsigned value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  // Six digits get alpha FF: "ff8000" becomes 0xFFFF8000.
  return text.size() == 6 ? (value | 0xFF000000u) : value;
}

}  // namespace DataKit
