#pragma once
// Numbers as the data files write them: '.' decimals whatever the locale,
// no exponent, the shortest text that reads back to the same value.
#include <optional>
#include <string>
#include <vector>

namespace DataKit {

std::string formatNumber(double value);
// Strict reading: the whole text must be one number.
std::optional<double> parseNumber(const std::string& text);
// Space-separated numbers; nullopt when any piece is not a number.
std::optional<std::vector<double>> parseNumbers(const std::string& text);
std::vector<std::string> splitWords(const std::string& text, char separator = ' ');
// "aarrggbb" (8 hex digits) or "rrggbb" (opaque) into 0xAARRGGBB.
std::optional<unsigned> parseColour(const std::string& text);

}  // namespace DataKit
