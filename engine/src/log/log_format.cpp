/*
 * Formats printf-style text into at most size-1 bytes without splitting a UTF-8 sequence; a
 * formatting error gives an empty string.
 */
#include <cstdarg>
#include <vector>

#include "log/log.h"

namespace Engine {

String formatBounded(std::size_t size, const char* format, va_list args) {
  std::vector<char> buffer(size);
  const int written = std::vsnprintf(buffer.data(), size, format, args);
  if (written < 0) return String();
  std::size_t length = static_cast<std::size_t>(written);
  // With size 8 and output "abcde" followed by E2 82, length is 7 and start backs up to 6. Lead E2
  // needs 3 bytes but only 2 remain, so length becomes 5.
  if (length >= size) {
    // Cut: step back over a partial UTF-8 sequence at the end.
    length = size - 1;
    std::size_t start = length;
    while (start > 0 && (static_cast<unsigned char>(buffer[start - 1]) & 0xC0) == 0x80) --start;
    if (start > 0) {
      const unsigned char lead = static_cast<unsigned char>(buffer[start - 1]);
      const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      if (lead >= 0xC0 && length - (start - 1) < need) length = start - 1;
    }
  }
  return String(buffer.data(), length);
}

}  // namespace Engine
