#pragma once
// A built PNG read back as 8-bit RGBA, for the tests that look at the art
// as the player will see it.
#include <string>
#include <vector>

namespace TestArt {

struct Rgba {
  int w = 0, h = 0;
  std::vector<unsigned char> pixels;  // rows from the top, 4 bytes a pixel
  const unsigned char* at(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * w + x) * 4]; }
};

// Empty (w == 0) when the file does not decode.
Rgba decodePng(const std::string& path);

}  // namespace TestArt
