/*
 * Builds the benchmark's stress documents as strings: worstWithin, repeated, oneStartTag and
 * compactChildren each make one shape, and makeBoundShapes lists them with their labels in a fixed
 * order. Most text shapes come from repeated, which fills up to kDocumentBytes. The second entry
 * cuts that output back to exactly kElements empty elements.
 */
#include "bound_shapes.h"

#include <cstdint>
#include <string>

namespace Bench {

namespace {

constexpr std::size_t kDocumentBytes = std::size_t{16} << 20;
constexpr unsigned kElements = 1u << 18, kNames = 1u << 12, kUnits = 1u << 22;

std::string name(unsigned number) { return "n" + std::to_string(number); }

// Four bytes, low byte first: u32(1) gives 1, 0, 0, 0.
std::string u32(std::uint32_t v) {
  return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
}

// Up to the bound of each: elements with two attributes each, the names
// spread over them, and the units left in one text.
std::string worstWithin() {
  std::string text = "<r>";
  std::size_t name_units = 0;
  // Counts the characters of the kNames - 1 names used below; n0 to n9 are two characters each.
  for (unsigned i = 0; i + 1 < kNames; ++i) name_units += name(i).size();
  for (unsigned i = 0; i < kElements; ++i)
    text += "<a " + name(2 * i % (kNames - 1)) + "=\"\" " + name((2 * i + 1) % (kNames - 1)) + "=\"\"/>";
  // Sized so that name characters plus these text characters come to kUnits - 1.
  text += std::string(kUnits - name_units - 1, 'u');
  return text + "</r>";
}

std::string repeated(const std::string& head, const std::string& piece, const std::string& tail) {
  std::string text = head;
  while (text.size() + piece.size() + tail.size() <= kDocumentBytes) text += piece;
  return text + tail;
}

std::string oneStartTag() {
  std::string text = "<r";
  // Each attribute adds at most 12 bytes here, so the 16-byte margin keeps the last one plus "/>"
  // within kDocumentBytes.
  for (unsigned i = 0; text.size() + 16 < kDocumentBytes; ++i) text += " " + name(i) + "=\"\"";
  return text + "/>";
}

std::string compactChildren(unsigned count) {
  std::string bytes = ">" + u32(0) + u32(count);
  for (unsigned i = 0; i < count; ++i) bytes += u32(1) + "a" + u32(0) + u32(0) + u32(0);
  return bytes + u32(0);
}

}  // namespace

std::vector<BoundShape> makeBoundShapes() {
  return {
      {"worst within every bound", worstWithin()},
      {"262,144 empty elements", repeated("<r>", "<a/>", "</r>").substr(0, 3 + 4 * kElements) + "</r>"},
      {"16 MiB of empty elements", repeated("<r>", "<a/>", "</r>")},
      {"one start tag of 16 MiB", oneStartTag()},
      {"one comment of 16 MiB", repeated("<r><!--", "x", "--></r>")},
      {"16 MiB of small comments", repeated("<r>", "<!-- -->", "</r>")},
      {"16 MiB of spaces after the top element", repeated("<r/>", " ", "")},
      {"one text of 16 MiB", repeated("<r>", "t", "</r>")},
      {"16 MiB of character references", repeated("<r>", "&#x41;", "</r>")},
      {"compact: 262,144 children", compactChildren(kElements)},
      {"compact: 16 MiB of children", compactChildren(static_cast<unsigned>(kDocumentBytes / 13 - 1))},
  };
}

}  // namespace Bench
