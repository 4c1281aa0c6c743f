/*
 * Supplies what every peer shares: where each quad sits, the two textures' texels, the store of
 * last frames, and back-buffer reads through the current GL context.
 */
#include "scene.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

namespace Bench {

// Left wraps at 992 so a quad ends by x = 1023: quad 20 gives 1060 % 992 = 68; quadTop wraps at
// 736, giving 1940 % 736 = 468.
int quadLeft(int q) { return (q * 53) % (kScreenWidth - kQuadSize); }
int quadTop(int q) { return (q * 97) % (kScreenHeight - kQuadSize); }

std::vector<std::uint32_t> texels(int texture) {
  std::vector<std::uint32_t> out(kQuadSize * kQuadSize);
  for (std::uint32_t i = 0; i < out.size(); ++i) {
    // Alpha comes from the texel index, (i * 37) & 0xFF; texel 7 gets 3. Only the colour bits
    // differ between textures 0 and 1.
    const std::uint32_t alpha = ((i * 37) & 0xFF) << 24;
    out[i] = alpha | (texture == 0 ? 0x00FF8040u : 0x0040A0FFu);
  }
  return out;
}

std::map<std::string, std::vector<std::uint32_t>>& frames() {
  // Created on first call and kept for the whole program.
  static std::map<std::string, std::vector<std::uint32_t>> kept;
  return kept;
}

std::vector<std::uint32_t> readGlBackBuffer() {
  std::vector<std::uint32_t> rows(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  // BGRA with 8_8_8_8_REV yields each pixel as one 0xAARRGGBB word; GL's row 0 is the bottom, so
  // the copy below flips rows to put the top first.
  glReadPixels(0, 0, kScreenWidth, kScreenHeight, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
  std::vector<std::uint32_t> out(rows.size());
  for (int y = 0; y < kScreenHeight; ++y)
    std::memcpy(&out[static_cast<std::size_t>(y) * kScreenWidth],
                &rows[static_cast<std::size_t>(kScreenHeight - 1 - y) * kScreenWidth], kScreenWidth * 4);
  for (std::uint32_t& p : out) p &= 0xFFFFFFu;
  return out;
}

void finishGlFrame() {
  std::uint32_t pixel = 0;
  // The read cannot return until drawing before it is done.
  glReadPixels(0, 0, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &pixel);
}

}  // namespace Bench
