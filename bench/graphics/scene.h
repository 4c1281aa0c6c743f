#pragma once
// The scene every peer draws: N blended 32x32 quads from one 32x32 texture
// at 1024x768 (or N quads each drawn by itself, switching between two
// textures), white vertices, linear filtering one texel to a pixel. Each
// peer draws a frame, reads one pixel (so the frame is finished) and
// presents; its last frame is kept to compare the pixels.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Bench {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kQuadSize = 32;

struct Scene {
  int quads = 0;
  // Each quad a draw of its own, the textures alternating.
  bool switching = false;
};

// The top-left pixel of quad q (whole pixels, inside the screen).
int quadLeft(int q);
int quadTop(int q);
// ARGB texels of texture 0 or 1.
std::vector<std::uint32_t> texels(int texture);

class iPeer {
 public:
  virtual ~iPeer() = default;
  // False when the peer could not start (no display, no context).
  virtual bool ready() const = 0;
  // One whole frame: clear, draw, read one pixel, present.
  virtual void frame(const Scene& scene) = 0;
  // One frame read back whole before it is presented: ARGB, top row first.
  virtual std::vector<std::uint32_t> frameReadBack(const Scene& scene) = 0;
};

std::unique_ptr<iPeer> makeBareGlPeer();
std::unique_ptr<iPeer> makeSfmlPeer();
std::unique_ptr<iPeer> makeEngineDevicePeer();
std::unique_ptr<iPeer> makeEngineBatcherPeer();

// The last frame of each (peer, scene), for the pixel comparison.
std::map<std::string, std::vector<std::uint32_t>>& frames();

// Reads the current GL context's back buffer (ARGB, top row first).
std::vector<std::uint32_t> readGlBackBuffer();
// Reads one pixel, which waits for the frame to be drawn.
void finishGlFrame();

}  // namespace Bench
